#pragma once
// Whether a held group would be placed if let go now, and if not, which of its previews keep it off the
// train. The previews' look and the release ask this one question of the same state (the candidate list,
// and for the culprits each preview's seat from its latest cast and the taken list), so a preview shows
// "fits" exactly when a release would place the group. Read it after every preview has cast this frame
// (late in the frame, or at the release, before any cast of the next frame).

#include <cstddef>
#include <vector>

namespace game {

class Drags;
class Drops;

class DropCheck {
public:
    /// What one preview is over.
    enum class Preview {
        Off,     ///< no seat (the platform, the train's floor, beyond the train)
        Free,    ///< a free seat no other preview of the group is over
        Taken,   ///< a seat somebody sits on
        Shared,  ///< a free seat another preview of the group is over too (it straddles two seats)
    };

    std::vector<Preview> previews;  ///< one per preview, in the group's order
    std::vector<Drops*> seats;      ///< the seat each preview is over; none when Off
    /// The candidate list holds one seat per person and none twice (every person's preview is over a
    /// free seat of its own): a release places the group.
    bool fits = false;

    /// The question asked of `group` now; an empty answer for a group with no previews.
    static DropCheck Of(const Drags& group);

    /// Some preview is over a seat: the group is being tried on the train, not carried over the platform.
    bool overTrain() const;
    /// Preview `i` keeps the drop off the train (off the seats, on a taken or a shared seat). Only a
    /// group tried on the train has such previews.
    bool Blocks(size_t i) const;
    /// Puts seats in seat-number order (Grid01 ... Grid30), the order in which a placement gives them to
    /// the people: person i gets the i-th.
    static void SortBySeat(std::vector<Drops*>& seats);
};

}  // namespace game

#pragma once
// The piece templates "Prefabs/Pieces/Piece_1" ... "Piece_20": a group of people standing in the
// formation of their variant, one person per footprint cell, spaced like the seats (SeatLayout's pitch;
// footprint row 0 on the far side, larger z). The piece's children are, in this order: the
// people in reading order, one ghost per person in the same order, then the hint. The piece's origin
// is its last person, so a placement (which moves the piece onto the last person's seat) leaves its box
// collider over its own people.

#include "content/world/SeatLayout.h"
#include "platform/math/Vec3.h"

namespace game {
struct FootprintCell;
}
namespace platform {
class Object;
}

namespace content {

class PieceTemplate {
public:
    static constexpr int kPeopleLayer = 9;
    static constexpr float kSeatPitchX = SeatLayout::kPitchX;
    static constexpr float kSeatPitchZ = SeatLayout::kPitchZ;
    /// The people's local height in the piece, the value the pool puts them back at.
    static constexpr float kPersonLocalY = 0.5f;
    /// The crowd's radius of a walker: no more than the room the navigation mesh leaves between two taken
    /// seats side by side (0.7 apart, less the mesh's 0.15 margin on each side), so a path the mesh
    /// offers is one the crowd can walk.
    static constexpr float kAgentRadius = 0.2f;
    /// A preview's shape badge: its width, and its height over the figure's feet (over the head).
    static constexpr float kMarkDiameter = 0.7f;
    static constexpr float kMarkHeight = 1.85f;
    /// The trigger capsule that feels bumps.
    static constexpr float kTriggerRadius = 0.25f;
    static constexpr float kStoppingDistance = 0.25f;

    /// Builds variant `variant` (1..20) on `root`; nothing for a number outside that range.
    static void Build(platform::Object& root, int variant);

    /// Where the person of footprint cell `cell` stands in a piece whose last cell is `last`.
    static platform::Vec3 LocalSpot(const game::FootprintCell& cell, const game::FootprintCell& last);
};

}  // namespace content

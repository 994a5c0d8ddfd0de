#pragma once
// What a drag looks like beyond the game's own ghosts, for the one group held at a time:
// - while a group is held, a trail of faint dots runs from its people to its ghosts, so the player sees
//   that the previews ahead belong to the group under the finger;
// - while a held group is tried on the train, a preview that keeps it off and is off the screen gets a
//   cue at the screen's edge towards it: a cross with a chevron pointing out;
// - when a drop is sent home, the previews that kept it off (all of them, for a group let go over the
//   platform) flash red with a cross where they were let go, or their edge cue flashes, and the group's
//   people shake their heads ("Refuse"). No sound: a refused drop stays silent.
// Visual only: it reads the placement record and the piece, and changes nothing the game reads.

#include <optional>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace game {
class Drags;
}
namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace content {

class DragFeedback : public platform::Component {
public:
    static constexpr int kLinkDots = 10;
    static constexpr int kMaxPeople = 6;
    static constexpr float kFlashSeconds = 0.6f;
    static constexpr float kCueInset =
        0.07f;  ///< an edge cue's middle this far inside the screen, of its width

    std::vector<platform::Object*> dots;     ///< the trail (built with the world)
    std::vector<platform::Object*> flashes;  ///< one refused preview per person at most
    std::vector<platform::Object*> cues;     ///< one edge cue per person at most

    /// Builds the trail and the flashes under a new object of `scene`.
    static DragFeedback& Build(platform::Scene& scene);
    /// The scene's feedback, or none.
    static DragFeedback* Of(const platform::Scene& scene);

    /// `group`'s drop was sent home; call before its ghosts are put away.
    void Refused(game::Drags& group);
    void LateUpdate() override;

private:
    /// Where something lies off the screen, an edge cue points at it.
    struct Cue {
        platform::Vec3 at;  ///< the cue's place, inside the screen's edge
        float yaw = 0;      ///< turns the chevron towards the thing off the screen
    };
    /// A flashed preview: where it was let go, or the cue towards it when that was off the screen.
    struct Flashed {
        platform::Vec3 at;
        bool offScreen = false;
        Cue cue;
    };

    void Trail();
    void EdgeCues();
    void Flash();
    /// The cue towards `world` when it lies off the screen.
    std::optional<Cue> CueTowards(platform::Vec3 world) const;
    static platform::Vec3 FigureAt(const platform::Object& ghost);

    float flashLeft_ = 0;
    std::vector<Flashed> flashed_;
    size_t cuesShown_ = 0;  ///< cues placed by the held group this frame
};

}  // namespace content

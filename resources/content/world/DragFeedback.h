#pragma once
// What a drag looks like beyond the game's own ghosts, for the one group held at a time:
// - while a group is held, a trail of faint dots runs from its people to its ghosts, so the player sees
//   that the previews ahead belong to the group under the finger;
// - when a drop is sent home, the previews flash red with a cross where they were let go, and the
//   group's people shake their heads ("Refuse"). No sound: a refused drop stays silent.
// Visual only: it reads the placement record and the piece, and changes nothing the game reads.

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

    std::vector<platform::Object*> dots;     ///< the trail (built with the world)
    std::vector<platform::Object*> flashes;  ///< one refused preview per person at most

    /// Builds the trail and the flashes under a new object of `scene`.
    static DragFeedback& Build(platform::Scene& scene);
    /// The scene's feedback, or none.
    static DragFeedback* Of(const platform::Scene& scene);

    /// `group`'s drop was sent home; call before its ghosts are put away.
    void Refused(game::Drags& group);
    void LateUpdate() override;

private:
    void Trail();
    void Flash();

    float flashLeft_ = 0;
    size_t flashing_ = 0;
    std::vector<platform::Vec3> flashAt_;
};

}  // namespace content

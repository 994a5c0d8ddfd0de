#pragma once
// The bump forecast on the train: a warning badge (an amber disc with a white "!") over the head of
// everyone the held group's walkers would brush, for as long as the forecast stands. Visual only: it
// reads the game's forecast late in the frame and changes nothing the game reads.

#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace content {

class BumpMarks : public platform::Component {
public:
    static constexpr int kMarks = 12;          ///< more brushes than this are not marked one by one
    static constexpr float kOverHead = 2.25f;  ///< height of a badge above a person's feet
    static constexpr float kDiameter = 0.75f;

    std::vector<platform::Object*> marks;  ///< the badges, built with the world

    /// Builds the badges under a new object of `scene`.
    static BumpMarks& Build(platform::Scene& scene);
    void LateUpdate() override;
};

}  // namespace content

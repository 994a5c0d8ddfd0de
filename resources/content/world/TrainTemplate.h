#pragma once
// The train template "Prefabs/Train/Train": one bright carriage, long along the platform, with its
// roof cut away and its platform side cut down to a low sill so every seat stays in view, three door
// openings on the platform side with sliding doors, and a rounded cab at the front. Walls and door
// posts carry trigger colliders on the people's layer 9, so people who brush them squeeze, while
// pointer presses and the ghosts' casts pass through. The animator, the clip events' EventAnim and the
// riders sit on the root; the body moves on the child "Carriage". The seats themselves are not part of
// the train: they are the scene's seat overlay.

namespace platform {
class Object;
}

namespace content {

class TrainTemplate {
public:
    static constexpr const char* kPath = "Prefabs/Train/Train";
    static constexpr int kLayer = 9;

    static void Build(platform::Object& root);
};

}  // namespace content

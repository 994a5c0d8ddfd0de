#pragma once
// Advances the scene's running animators in phase 6 of the frame, in the order they came on. An animator
// switched off by an earlier one's clip event is skipped; one switched on during the walk starts next
// frame. Animators on objects being destroyed this frame no longer advance.

#include <vector>

#include "platform/scene/System.h"

namespace platform {

class Animator;
class Scene;

class AnimatorSystem : public System {
public:
    explicit AnimatorSystem(Scene& scene) : scene_(scene) {}

    /// The scene's animator system, added on first use. Adding a system while the scene walks its
    /// systems is unsafe, so apps call this once at boot (Animator::OnEnable calls it too).
    static AnimatorSystem& Of(Scene& scene);

    void Animate() override;
    int runningCount() const { return static_cast<int>(animators_.size()); }

private:
    friend class Animator;
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    Scene& scene_;
    std::vector<Animator*> animators_;
};

}  // namespace platform

#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {

AnimatorSystem& AnimatorSystem::Of(Scene& scene) {
    if (auto* s = scene.GetSystem<AnimatorSystem>()) return *s;
    return scene.AddSystem<AnimatorSystem>(scene);
}

void AnimatorSystem::Register(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) { std::erase(animators_, &animator); }

void AnimatorSystem::Animate() {
    const Time& time = scene_.time();
    // A copy: clip events switch objects on and off. Components are freed only at the end of the frame,
    // so every pointer in the copy stays valid for the walk.
    const std::vector<Animator*> batch = animators_;
    for (Animator* a : batch) {
        if (!a->running_ || a->gameObject().IsDestroyed()) continue;
        a->Advance(a->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
}

}  // namespace platform

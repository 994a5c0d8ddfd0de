#pragma once
// The people's animator: "Idle" (a slow breath), "Vibrate" (a wiggle when picked up), "Walk" (a bob,
// trigger "Walk"), "Squeeze" (a squash on a bump, trigger "Squeeze"). The clips move the figure's
// "Body" only, so the navigation agent owns the person's root. Clips that end in "Idle" call
// AnimBackToIdle as their last event. One controller serves every person of the run.

#include <memory>

namespace platform {
class AnimatorController;
}

namespace content {

class PersonAnimation {
public:
    static std::shared_ptr<const platform::AnimatorController> Controller();

    static constexpr float kVibrateSeconds = 0.5f;
    static constexpr float kSqueezeSeconds = 0.4f;
};

}  // namespace content

#pragma once
// Puts a person's animation back to "Idle" when a clip asks for it (the clip event "AnimBackToIdle").

#include "platform/scene/Component.h"

namespace platform {
class Animator;
}

namespace game {

class AnimTrigger : public platform::Component {
public:
    void Awake() override;
    void Start() override;
    void AnimBackToIdle();

private:
    platform::Animator* anim = nullptr;
};

}  // namespace game

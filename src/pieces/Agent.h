#pragma once
// A person's contact handler: when its trigger starts touching another person it squeezes; touching a
// settled person of another piece also vibrates, plays the bump and, once per placement, costs a penalty.

#include "platform/scene/Component.h"

namespace platform {
class Animator;
}

namespace game {

class Drags;

class Agent : public platform::Component {
public:
    static constexpr int kPeopleLayer = 9;

    void Start() override;
    void OnContactBegan(platform::Collider& other) override;

private:
    Drags* parentScript = nullptr;
    platform::Animator* tempAnim = nullptr;
};

}  // namespace game

#pragma once
// The boot component: when it starts it caps the frame rate, starts the screen manager's loading
// routine (so the loading screen exists first) and then the game core's loading sequence.

#include "platform/scene/Component.h"

namespace game {

class ResourcesManager : public platform::Component {
public:
    static constexpr int kTargetFrameRate = 30;
    void Start() override;
};

}  // namespace game

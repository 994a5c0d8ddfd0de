#pragma once
// The pause screen over the gameplay screen: resume, restart the stage, or go back to the menu. The
// banner shows while it is up. Main thread.

#include "platform/scene/Component.h"

namespace platform {
class Button;
}

namespace game {

class UIPaused : public platform::Component {
public:
    platform::Button* resume = nullptr;    ///< (template)
    platform::Button* backMenu = nullptr;  ///< (template)
    platform::Button* restart = nullptr;   ///< (template)

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Resume; a rush-hour stage gets its rush-hour music back.
    void Paused();
    /// To the main menu; the stage is reset and nothing is stored.
    void BackMenu();
    /// The stage in play starts again from its first train, with a fresh penalty count; nothing is
    /// stored.
    void Restart();
};

}  // namespace game

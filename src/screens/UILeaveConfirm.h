#pragma once
// "Leave the game?" reached with the back key from the main menu: quit, or back to the menu.

#include "platform/scene/Component.h"

namespace platform {
class Button;
}

namespace game {

class UILeaveConfirm : public platform::Component {
public:
    platform::Button* exit = nullptr;  ///< (template)
    platform::Button* back = nullptr;  ///< (template)

    void Start() override;

    void Exit();
    void Back();
};

}  // namespace game

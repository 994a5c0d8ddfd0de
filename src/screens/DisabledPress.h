#pragma once
// A tap on a control while it cannot act: the control shows itself dimmed (not interactable) and
// takes no click, and this tells its owner, which says why in a short line. Put it on the control's
// own object, so the tap reaches both. Main thread.

#include <functional>

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {
class Selectable;
}

namespace game {

class DisabledPress : public platform::Component, public platform::PointerClickHandler {
public:
    platform::Selectable* control = nullptr;  ///< the control on this object (template)
    std::function<void()> pressed;            ///< run for a tap while the control is not interactable

    void OnPointerClick(platform::PointerEventData& event) override;
};

}  // namespace game

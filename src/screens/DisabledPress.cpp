/*
 * Turns clicks into owner callbacks, ignoring them when control or callback is unset.
 */
#include "screens/DisabledPress.h"

#include "platform/ui/Selectable.h"

namespace game {

void DisabledPress::OnPointerClick(platform::PointerEventData&) {
    if (control && !control->interactable && pressed) pressed();
}

}  // namespace game

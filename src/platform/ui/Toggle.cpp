/*
 * Holds an on/off value and copies it to the check mark and the target image's sprite. Clicks go
 * through SetIsOn, which updates the look before listeners hear the new value.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/UiImage.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
    // Also ends the recursion when a listener sets the same value again.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowValue();
}

void Toggle::ApplyState() {
    Selectable::ApplyState();
    ShowValue();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::ShowValue() {
    if (graphic) graphic->SetEnabled(isOn_);
    if (UiImage* image = targetImage()) {
        const std::optional<Sprite>& s = isOn_ ? onSprite : offSprite;
        if (s) image->sprite = *s;
    }
}

}  // namespace platform

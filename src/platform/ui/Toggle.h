#pragma once
// An on/off control. A click while interactable flips it. onValueChanged hears the new value only when
// the value really changes, whether by a click or by SetIsOn; SetIsOnWithoutNotify changes it silently
// (for setting up a screen from stored values). While on, `graphic` (a check mark) is drawn; while off
// it is switched off. When onSprite/offSprite are set, the target image's sprite follows the value.

#include <optional>

#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Toggle : public Selectable, public PointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    Graphic* graphic = nullptr;       ///< shown while on; nullptr: none
    std::optional<Sprite> onSprite;   ///< the target image's sprite while on (unset: left alone)
    std::optional<Sprite> offSprite;  ///< the target image's sprite while off (unset: left alone)

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    /// Also shows the value, so a check mark or sprites assigned after the toggle woke are in step.
    void ApplyState() override;
    void OnPointerClick(PointerEventData& event) override;

private:
    void ShowValue();

    bool isOn_ = false;
};

}  // namespace platform

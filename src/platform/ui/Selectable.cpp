/*
 * Derives a control's state from two lists of pointer ids, those over it and those pressing it,
 * and shows it on the target graphic. The pointer handlers only edit the lists; the look follows
 * at the next ApplyState, which UiSystem calls each frame for registered controls. The state
 * itself is not stored, so nothing has to be kept in step with `interactable`.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// Keeps each id once. RemoveId ignores an id that is not there, so an exit or release without its
// counterpart does no harm.
void AddId(std::vector<int>& ids, int id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}
void RemoveId(std::vector<int>& ids, int id) { std::erase(ids, id); }

Color TintFor(const ColorBlock& c, SelectionState s) {
    Color base = s == SelectionState::Highlighted ? c.highlightedColor
                 : s == SelectionState::Pressed   ? c.pressedColor
                 : s == SelectionState::Disabled  ? c.disabledColor
                                                  : c.normalColor;
    float m = c.colorMultiplier;
    // Alpha is scaled too, and each channel stops at 1: 0.8 with a multiplier of 1.5 gives 1.2,
    // stored as 1.
    return {std::min(1.0f, base.r * m), std::min(1.0f, base.g * m), std::min(1.0f, base.b * m),
            std::min(1.0f, base.a * m)};
}

const std::optional<Sprite>& SpriteFor(const SpriteState& s, SelectionState state) {
    // Static because a reference to it is returned. The empty value makes ApplyState clear the
    // override.
    static const std::optional<Sprite> none;
    switch (state) {
        case SelectionState::Highlighted:
            return s.highlightedSprite;
        case SelectionState::Pressed:
            return s.pressedSprite;
        case SelectionState::Disabled:
            return s.disabledSprite;
        case SelectionState::Normal:
            break;
    }
    return none;
}

}  // namespace

SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    bool over = !inside_.empty();
    // The same pointer must be in both lists: if one finger pressed and slid off while another
    // hovers, the control is Highlighted, and it is Pressed again once the first slides back.
    bool pressed = std::any_of(pressing_.begin(), pressing_.end(), [this](int id) {
        return std::find(inside_.begin(), inside_.end(), id) != inside_.end();
    });
    if (pressed) return SelectionState::Pressed;
    return over ? SelectionState::Highlighted : SelectionState::Normal;
}

UiImage* Selectable::targetImage() const { return dynamic_cast<UiImage*>(targetGraphic); }

void Selectable::ApplyState() {
    // Looked up here rather than once at Awake, so a template may add the image after the control.
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    if (!targetGraphic) return;
    SelectionState s = currentSelectionState();
    UiImage* image = targetImage();
    // Tint and override are both written whatever the transition, so changing `transition` at run
    // time clears what the previous one left.
    targetGraphic->SetStateTint(transition == Transition::ColorTint ? TintFor(colors, s) : Color{1, 1, 1, 1});
    if (image)
        image->overrideSprite =
            transition == Transition::SpriteSwap ? SpriteFor(spriteState, s) : std::nullopt;
}

void Selectable::OnEnable() {
    UiSystem::Of(scene()).Register(*this);
    ApplyState();
}

void Selectable::OnDisable() {
    // Disabled components get no pointer events, so ids kept here could miss their exit or release
    // and leave the control pressed when enabled again.
    inside_.clear();
    pressing_.clear();
    // GetSystem rather than Of, so switching off never creates a UiSystem.
    if (auto* ui = scene().GetSystem<UiSystem>()) ui->Unregister(*this);
    // A control that is switched off leaves its graphic as the graphic itself looks.
    if (targetGraphic) targetGraphic->SetStateTint({1, 1, 1, 1});
    if (UiImage* image = targetImage()) image->overrideSprite.reset();
}

void Selectable::OnPointerEnter(PointerEventData& e) { AddId(inside_, e.pointerId); }
void Selectable::OnPointerExit(PointerEventData& e) { RemoveId(inside_, e.pointerId); }
void Selectable::OnPointerPressed(PointerEventData& e) { AddId(pressing_, e.pointerId); }
void Selectable::OnPointerReleased(PointerEventData& e) { RemoveId(pressing_, e.pointerId); }

}  // namespace platform

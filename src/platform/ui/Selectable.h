#pragma once
// The common part of Button and Toggle: whether the control takes input (`interactable`) and how its
// target graphic shows the control's state - normal, highlighted (a pointer over it), pressed (a
// pointer pressed on it and still over it) or disabled (not interactable) - by tinting the graphic's
// colour or by swapping the target image's sprite. The look is brought up to date in the animation
// phase, before the interface is drawn, so changing `interactable` needs no call.

#include <optional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Sprite.h"

namespace platform {

class Graphic;
class UiImage;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor = Color::Bytes(245, 245, 245);
    Color pressedColor = Color::Bytes(200, 200, 200);
    Color disabledColor = Color::Bytes(200, 200, 200, 128);
    float colorMultiplier = 1;  ///< [Limit: >= 0]
};

/// Sprites shown instead of the target image's own in each state; an unset one keeps the image's own.
struct SpriteState {
    std::optional<Sprite> highlightedSprite;
    std::optional<Sprite> pressedSprite;
    std::optional<Sprite> disabledSprite;
};

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerPressHandler,
                   public PointerReleaseHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    /// The graphic that shows the state; nullptr: the first graphic on this object, once there is one.
    /// Sprite swap needs it to be a UiImage. It must live as long as the control (like every reference
    /// between interface components: on the same object or below it).
    Graphic* targetGraphic = nullptr;

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    /// Brings the target graphic's look up to the current state (the toolkit calls it every frame,
    /// before drawing).
    virtual void ApplyState();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerPressed(PointerEventData& event) override;
    void OnPointerReleased(PointerEventData& event) override;

protected:
    UiImage* targetImage() const;

private:
    // Pointer ids, so that two fingers on one control leave it pressed until both have gone.
    std::vector<int> inside_;
    std::vector<int> pressing_;
};

}  // namespace platform

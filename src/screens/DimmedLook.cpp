/*
 * Swaps a control's colours between its saved set and a dimmed copy.
 */
#include "screens/DimmedLook.h"

namespace game {

void DimmedLook::Awake() {
    // Needs control set by now, since Show restores from this copy.
    if (control) own_ = control->colors;
}

void DimmedLook::Show(bool dimmed) {
    if (!control || dimmed == dimmed_) return;
    dimmed_ = dimmed;
    if (!dimmed) {
        control->colors = own_;
        return;
    }
    platform::ColorBlock dim = own_;
    dim.normalColor = dim.highlightedColor = dim.pressedColor = own_.disabledColor;
    control->colors = dim;
}

}  // namespace game

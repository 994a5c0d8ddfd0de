/*
 * Turns a label into a draw command, or returns false and leaves the command untouched when the
 * text is empty.
 */
#include "platform/ui/Text.h"

#include <cmath>

namespace platform {

Text::Text() {
    raycastTarget = false;
    color = Color::Bytes(50, 50, 50);
}

bool Text::Fill(UiDrawCommand& c, const UiFrame& frame) const {
    if (text.empty()) return false;
    c.shape = UiShape::Text;
    c.text = text;
    // A mirrored element has a negative scale; size 48 at scale -0.5 gives 24 pixels.
    c.fontSize = fontSize * std::abs(frame.scale.y);
    c.alignX = alignX;
    c.alignY = alignY;
    c.color = TintedColor();
    return true;
}

}  // namespace platform

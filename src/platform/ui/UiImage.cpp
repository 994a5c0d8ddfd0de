/*
 * Fills a draw command from the active sprite, returning false for the Text and Texture shapes.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool UiImage::Fill(UiDrawCommand& c, const UiFrame& frame) const {
    const Sprite& s = activeSprite();
    if (s.shape == UiShape::Text || s.shape == UiShape::Texture) return false;
    c.shape = s.shape;
    c.icon = s.icon;
    c.color = Multiply(s.color, TintedColor());
    // The smaller scale keeps corners circular: radius 10 at scales 2 and 0.5 gives 5 pixels.
    c.cornerRadius = s.cornerRadius * std::min(std::abs(frame.scale.x), std::abs(frame.scale.y));
    return true;
}

}  // namespace platform

/*
 * Fills the draw command with the texture and tinted colour, or declines without one.
 */
#include "platform/ui/RawImage.h"

namespace platform {

bool RawImage::Fill(UiDrawCommand& c, const UiFrame&) const {
    if (texture == 0) return false;
    c.shape = UiShape::Texture;
    c.texture = texture;
    c.color = TintedColor();
    return true;
}

}  // namespace platform

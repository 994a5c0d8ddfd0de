/*
 * Builds the draw command parts shared by all graphics, then lets the subclass's Fill complete
 * them.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

void Graphic::Emit(const UiFrame& frame, std::vector<UiDrawCommand>& out) const {
    UiRect r = frame.ScreenRect();
    if (r.empty() || (frame.clipped && UiRect::Intersect(frame.clip, r).empty())) return;
    UiDrawCommand c;
    c.min = r.min;
    c.max = r.max;
    c.rotationDegrees = frame.rotation;
    // The smaller scale keeps outlines from thickening under uneven scaling: width 4 at scale 2 by
    // 0.5 gives 2 pixels.
    float pixelsPerUnit = std::min(std::abs(frame.scale.x), std::abs(frame.scale.y));
    c.outlineWidth = outlineWidth * pixelsPerUnit;
    c.outlineColor = outlineColor;
    c.shadow = shadow;
    c.clip = frame.clipped;
    c.clipMin = frame.clip.min;
    c.clipMax = frame.clip.max;
    // Alpha is tested after Fill, which sets the colour.
    if (!Fill(c, frame) || c.color.a <= 0) return;
    out.push_back(std::move(c));
}

}  // namespace platform

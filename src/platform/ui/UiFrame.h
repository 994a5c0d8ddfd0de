#pragma once
// Where one interface element sits on the screen once layout has run: its pivot in screen pixels, how
// many screen pixels one of its own units covers (canvas scale times every localScale above it), its
// rectangle in its own units around the pivot, the rotation it is drawn with and the clip its masks
// impose. Layout walks parent to child, so a frame is always derived from its parent's frame.

#include <utility>

#include "platform/ui/UiRect.h"

namespace platform {

struct UiFrame {
    Vec2 pivot;            ///< screen pixels
    Vec2 scale{1, 1};      ///< screen pixels per unit of this element, per axis
    UiRect local;          ///< the element's rectangle, its own units, relative to the pivot
    float rotation = 0;    ///< degrees, counter-clockwise; drawn only, layout and hits ignore it
    bool clipped = false;  ///< a mask above the element limits it to `clip`
    UiRect clip;           ///< screen pixels

    Vec2 ToScreen(Vec2 localPoint) const {
        return {pivot.x + localPoint.x * scale.x, pivot.y + localPoint.y * scale.y};
    }
    Vec2 ToLocal(Vec2 screen) const {
        return {scale.x != 0 ? (screen.x - pivot.x) / scale.x : 0,
                scale.y != 0 ? (screen.y - pivot.y) / scale.y : 0};
    }
    /// The rectangle in screen pixels.
    UiRect ScreenRect() const {
        UiRect r{ToScreen(local.min), ToScreen(local.max)};
        if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);  // a negative scale mirrors
        if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
        return r;
    }
    /// The point is inside the rectangle and inside the clip, if any.
    bool Hits(Vec2 screen) const {
        return ScreenRect().Contains(screen) && (!clipped || clip.Contains(screen));
    }
};

}  // namespace platform

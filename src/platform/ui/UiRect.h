#pragma once
// An axis-aligned rectangle on the interface plane. Whether its numbers are reference units or screen
// pixels depends on who hands it out; every function that returns one says which.

#include <algorithm>

#include "platform/math/Vec2.h"

namespace platform {

struct UiRect {
    Vec2 min, max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    /// Edges count as inside, so a point on the border between two siblings hits the upper one.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    static UiRect Intersect(const UiRect& a, const UiRect& b) {
        return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
                {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace platform

#pragma once
// The bounds every collider shape is built within, so that a zero or negative size from content never
// reaches Bullet as a degenerate shape.

#include <algorithm>
#include <cmath>

namespace platform {

struct ShapeLimits {
    static constexpr float kMinLength = 1e-4f;  ///< world units; smaller sizes are raised to this
    static constexpr float kMargin = 0.04f;     ///< Bullet's default collision margin, world units
    static float Length(float v) { return std::max(kMinLength, std::fabs(v)); }
};

}  // namespace platform

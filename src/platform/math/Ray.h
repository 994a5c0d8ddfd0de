#pragma once
// A half-line in world units: origin and unit direction.

#include "platform/math/Vec3.h"

namespace platform {

struct Ray {
    Vec3 origin;
    Vec3 direction;  ///< unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform

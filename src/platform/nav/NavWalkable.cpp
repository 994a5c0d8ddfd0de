/*
 * Turns a box into triangles for the navigation mesh, taking each face from local to world space
 * through the object's transform and tagging it walkable or solid by its turned normal.
 */
#include "platform/nav/NavWalkable.h"

#include <cmath>

#include "platform/nav/NavGeometry.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// The six faces of a unit box: outward normal and the two in-face axes, so corner = n + u*s + v*t.
struct Face {
    Vec3 normal, u, v;
};
constexpr Face kFaces[6] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

}  // namespace

void NavWalkable::AppendTo(NavGeometry& geometry, float maxSlopeDegrees) const {
    const Transform& t = transform();
    const Vec3 half = size * 0.5f;
    const float minUp = std::cos(maxSlopeDegrees * 3.14159265f / 180.0f);
    for (const Face& f : kFaces) {
        // For size {2, 1, 4} the top face's corner(-1, -1) is center + {-1, 0.5, -2} before the
        // transform.
        auto corner = [&](float s, float r) {
            return t.TransformPoint(center + Vec3::Scale(half, f.normal + f.u * s + f.v * r));
        };
        Vec3 worldNormal = t.TransformDirection(f.normal);
        // The y of a unit normal is the cosine of its tilt: a 45 degree limit makes minUp about
        // 0.707, so a face tilted 30 degrees (0.866) passes.
        unsigned char area =
            walkable && worldNormal.y >= minUp ? NavGeometry::kWalkable : NavGeometry::kSolid;
        Vec3 a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
        geometry.AddTriangle(a, b, c, area);
        geometry.AddTriangle(a, c, d, area);
    }
}

}  // namespace platform

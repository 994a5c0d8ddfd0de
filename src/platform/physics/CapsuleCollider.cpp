/*
 * Turns a capsule's local radius, height and axis into a Bullet shape: the setters only store a
 * value and mark the shape stale, and MakeShape works out world sizes when asked for a new one.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/physics/ShapeLimits.h"

namespace platform {

void CapsuleCollider::SetRadius(float localRadius) {
    radius_ = localRadius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float localHeight) {
    height_ = localHeight;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) const {
    float along = direction_ == Axis::X ? scale.x : direction_ == Axis::Y ? scale.y : scale.z;
    float across = direction_ == Axis::X   ? std::max(scale.y, scale.z)
                   : direction_ == Axis::Y ? std::max(scale.x, scale.z)
                                           : std::max(scale.x, scale.y);
    // With the default sizes along Y and scale (1, 2, 3), across is 3, so r is 1.5 and between is
    // 2 * 2 - 3 = 1.
    float r = ShapeLimits::Length(radius_ * across);
    // Bullet's capsule height is the distance between the two cap centres.
    float between = std::max(0.0f, height_ * along - 2 * r);
    switch (direction_) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, between);
        case Axis::Y:
            return std::make_unique<btCapsuleShape>(r, between);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, between);
    }
    // Reached only if direction_ holds none of the three named values; Bullet's plain capsule
    // stands along Y.
    return std::make_unique<btCapsuleShape>(r, between);
}

}  // namespace platform

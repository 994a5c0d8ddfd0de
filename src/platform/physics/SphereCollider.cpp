/*
 * Builds the Bullet sphere from the local radius and the scale it is handed.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/physics/ShapeLimits.h"

namespace platform {

void SphereCollider::SetRadius(float localRadius) {
    radius_ = localRadius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
    // PhysicsWorld passes absolute scales: radius 0.5 under (1, 3, 2) gives 1.5.
    float largest = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(ShapeLimits::Length(radius_ * largest));
}

}  // namespace platform

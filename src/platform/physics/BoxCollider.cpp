#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/physics/ShapeLimits.h"

namespace platform {

void BoxCollider::SetSize(Vec3 localSize) {
    size_ = localSize;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
    Vec3 half = Vec3::Scale(size_, scale) * 0.5f;
    btVector3 extents(ShapeLimits::Length(half.x), ShapeLimits::Length(half.y), ShapeLimits::Length(half.z));
    auto box = std::make_unique<btBoxShape>(extents);
    // Bullet keeps the outer size and rounds the corners by the margin; a thin box (a floor tile)
    // would otherwise turn inside out, so the margin never exceeds half its thinnest side.
    float thinnest = std::min({extents.x(), extents.y(), extents.z()});
    box->setMargin(std::min(ShapeLimits::kMargin, thinnest * 0.5f));
    return box;
}

}  // namespace platform

#pragma once
// A sphere around its centre. Under a non-uniform scale it grows with the largest axis of the scale.

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    /// Local units. [Limit: >= 0; below 1e-4 counts as 1e-4] Default 0.5 (fits a unit cube).
    float radius() const { return radius_; }
    void SetRadius(float localRadius);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform

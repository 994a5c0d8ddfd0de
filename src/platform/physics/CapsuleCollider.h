#pragma once
// A capsule along one local axis: a cylinder with a half sphere on each end. `height` is the whole
// length, caps included (a height below twice the radius gives a sphere). Under a non-uniform scale the
// height follows the scale of its axis and the radius the larger of the other two.

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    /// Local units. [Limit: >= 0; below 1e-4 counts as 1e-4] Default 0.5.
    float radius() const { return radius_; }
    void SetRadius(float localRadius);
    /// Local units, caps included. [Limit: >= 0] Default 2.
    float height() const { return height_; }
    void SetHeight(float localHeight);
    /// Default: the object's up axis.
    Axis direction() const { return direction_; }
    void SetDirection(Axis axis);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    Axis direction_ = Axis::Y;
};

}  // namespace platform

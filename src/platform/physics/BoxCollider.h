#pragma once
// An axis-aligned box in its object's local space (so it turns with the object).

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    /// Full edge lengths, local units. [Limit: >= 0; below 1e-4 counts as 1e-4] Default: a unit cube.
    Vec3 size() const { return size_; }
    void SetSize(Vec3 localSize);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace platform

#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Object.h"

namespace platform {
namespace {
unsigned long long nextColliderId = 1;  // main thread only
}

Collider::Collider() : body_(std::make_unique<btCollisionObject>()), id_(nextColliderId++) {
    body_->setUserPointer(this);
}

Collider::~Collider() {
    // The scene disables every live component before freeing it; this covers a collider freed
    // without that (a component list torn down by hand).
    if (world_) world_->Remove(*this);
}

void Collider::SetTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (world_) world_->Refilter(*this);
}

void Collider::SetCenter(Vec3 localCenter) {
    center_ = localCenter;
    syncedStamp_ = kNeverSynced;
    if (world_) world_->unsynced_ = true;
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (world_) world_->unsynced_ = true;
}

int Collider::layer() const { return gameObject().layer; }
const std::string& Collider::tag() const { return gameObject().tag; }

void Collider::OnEnable() { PhysicsWorld::Of(scene()).Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace platform

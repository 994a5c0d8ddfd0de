#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Collider* ColliderOf(const void* clientObject) {
    return static_cast<Collider*>(static_cast<const btCollisionObject*>(clientObject)->getUserPointer());
}

// Only pairs that can become trigger contacts, as things stand, enter the broad phase's pair list: two
// solid colliders resting against each other (a seat on the floor), a person and the floor of a layer
// left out, or the people of one group cost nothing per step. The broad phase asks only when a pair
// first overlaps, so a collider whose trigger flag, parent, layer or grouping changes is taken out and
// put back for it to ask again (PhysicsWorld::Refilter).
struct TriggerPairFilter : btOverlapFilterCallback {
    const ContactTracker* tracker;
    explicit TriggerPairFilter(const ContactTracker* t) : tracker(t) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Collider* a = ColliderOf(p0->m_clientObject);
        Collider* b = ColliderOf(p1->m_clientObject);
        return a && b && tracker->Admits(*a, *b);
    }
};

struct CastFilter {
    int layerMask;
    PhysicsWorld::Triggers triggers;
    const std::vector<const btCollisionObject*>* passOver = nullptr;

    bool Admits(const btBroadphaseProxy* proxy) const {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Collider* c = ColliderOf(object);
        if (!c || !PhysicsWorld::InMask(c->layer(), layerMask)) return false;
        if (triggers == PhysicsWorld::Triggers::Ignore && c->isTrigger()) return false;
        return !passOver || std::find(passOver->begin(), passOver->end(), object) == passOver->end();
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    CastFilter filter;
    RayCallback(const btVector3& from, const btVector3& to, CastFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Admits(proxy); }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    CastFilter filter;
    SweepCallback(const btVector3& from, const btVector3& to, CastFilter f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Admits(proxy); }
};

struct EnclosingCallback : btCollisionWorld::ContactResultCallback {
    CastFilter filter;
    const btCollisionObject* probe;
    std::vector<const btCollisionObject*> found;
    EnclosingCallback(CastFilter f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Admits(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (point.getDistance() >= 0) return 0;  // merely near, or touching: not inside
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
        return 0;
    }
};

RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                   float distance, Vec3 direction) {
    Collider* c = ColliderOf(object);
    Vec3 n = FromBt(normal).Normalized();
    if (Vec3::Dot(n, direction) > 0) n = -n;
    return {c, &c->attachedObject(), c->tag(), FromBt(point), n, distance};
}

// Bullet's pools are sized for rigid-body worlds (4,096 manifolds and algorithms, 4.4 MB written through
// at start-up). Only casts use them here, a few at a time; past the pool Bullet takes from the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      pairFilter_(std::make_unique<TriggerPairFilter>(&contacts_)),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), configuration_.get())),
      sphere_(std::make_unique<btSphereShape>(1.0f)),
      probe_(std::make_unique<btCollisionObject>()) {
    world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // Pairs of moved colliders are looked for once per contact pass, all together, not at every move.
    static_cast<btDbvtBroadphase*>(broadphase_.get())->m_deferedcollide = true;
    probe_->setCollisionShape(sphere_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders that outlive the world (none should) must not call back into it.
    for (Collider* c : colliders_) {
        world_->removeCollisionObject(c->body_.get());
        c->world_ = nullptr;
        c->slot_ = -1;
    }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* w = scene.GetSystem<PhysicsWorld>()) return *w;
    return scene.AddSystem<PhysicsWorld>(scene);
}

bool PhysicsWorld::InMask(int layer, int layerMask) {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u) != 0;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::Add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    c.syncedStamp_ = Collider::kNeverSynced;
    c.stepKnown_ = false;  // its contacts start afresh
    c.posed_ = false;
    c.transform().Watch();
    Pose(c);  // the broad phase takes the bounds from the pose when the object is added
    world_->addCollisionObject(c.body_.get());
    boundsChanged_ = true;
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ != this) return;
    world_->removeCollisionObject(c.body_.get());
    boundsChanged_ = true;
    c.transform().Unwatch();
    contacts_.Drop(c);
    Collider* last = colliders_.back();
    colliders_[static_cast<size_t>(c.slot_)] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.world_ = nullptr;
    c.slot_ = -1;
}

void PhysicsWorld::IgnoreContacts(int layerA, int layerB) {
    contacts_.IgnoreLayers(layerA, layerB);
    for (Collider* c : colliders_) Refilter(*c);
}

void PhysicsWorld::Refilter(Collider& c) {
    // The broad phase decides which pairs it keeps only when a pair first overlaps; going out and back
    // in lets it decide again with the new trigger flag. A contact that still holds is not reported again.
    world_->removeCollisionObject(c.body_.get());
    world_->addCollisionObject(c.body_.get());
    boundsChanged_ = true;
    c.testPass_ = contactPass_;
}

// ---------------------------------------------------------------- poses

// Casts come many to a frame (two per ghost), each after its ghost moved; a ghost carries no collider,
// so its move leaves the watched stamp alone and every cast after the first finds nothing to do.
void PhysicsWorld::SyncTransforms() { Sync(false); }

// With `admissions`, each collider is also checked for what its pairs' admission depends on, in the
// same pass over the colliders as the poses, and put back for the broad phase to ask again if it changed.
void PhysicsWorld::Sync(bool admissions) {
    const unsigned long long latest = Transform::LatestWatchedStamp();
    const bool moved = latest != syncedAt_ || unsynced_;
    if (!moved && !admissions) return;
    for (Collider* c : colliders_) {
        if (moved && Pose(*c)) {
            world_->updateSingleAabb(c->body_.get());
            boundsChanged_ = true;
        }
        if (admissions && ContactTracker::AdmissionChanged(*c)) Refilter(*c);
    }
    syncedAt_ = latest;
    unsynced_ = false;
}

bool PhysicsWorld::Pose(Collider& c) {
    const Transform& t = c.transform();
    const unsigned long long stamp = t.changeStamp();
    if (stamp == c.syncedStamp_ && !c.shapeDirty_) return false;
    Vec3 scale = Abs(t.lossyScale());
    if (c.shapeDirty_ || !(scale == c.syncedScale_)) {
        std::unique_ptr<btCollisionShape> shape = c.MakeShape(scale);
        c.body_->setCollisionShape(shape.get());
        c.shape_ = std::move(shape);
        c.syncedScale_ = scale;
        c.shapeDirty_ = false;
        c.shapeChanged_ = true;
    }
    const Quat rotation = t.rotation();
    const Vec3 origin = t.TransformPoint(c.center_);
    c.syncedStamp_ = stamp;
    // A transform that changed and came back (written away and back within the frame) leaves the body
    // where it was: no new bounds, nothing to test.
    if (!c.shapeChanged_ && origin == c.posedOrigin_ && rotation == c.posedRotation_ && c.posed_)
        return false;
    c.body_->setWorldTransform(btTransform(Bt(rotation), Bt(origin)));
    c.posedOrigin_ = origin;
    c.posedRotation_ = rotation;
    c.posed_ = true;
    c.shapeChanged_ = false;
    c.testPass_ = contactPass_;
    return true;
}

// ---------------------------------------------------------------- casts

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                                Triggers triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                Triggers triggers) {
    const Vec3 dir = direction.Normalized();
    if (dir == Vec3{} || !(maxDistance > 0)) return std::nullopt;
    const float reach = std::min(maxDistance, kMaxCastDistance);
    SyncTransforms();
    // Bullet's ray test already passes over convex shapes that the ray starts inside.
    const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
    RayCallback cb(from, to, {layerMask, triggers});
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    return MakeHit(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   cb.m_closestHitFraction * reach, dir);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, int layerMask, Triggers triggers) {
    const Vec3 dir = direction.Normalized();
    if (dir == Vec3{} || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    const float reach = std::min(maxDistance, kMaxCastDistance);
    SyncTransforms();
    // Bullet's sweep is not consistent about shapes it starts in (it passes over a box, reports a
    // sphere at distance 0), so those are found first and passed over explicitly.
    std::vector<const btCollisionObject*> inside = Enclosing(origin, radius, layerMask, triggers);
    sphere_->setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), Bt(origin));
    const btTransform to(btQuaternion::getIdentity(), Bt(origin + dir * reach));
    SweepCallback cb(from.getOrigin(), to.getOrigin(), {layerMask, triggers, &inside});
    world_->convexSweepTest(sphere_.get(), from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    return MakeHit(cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   cb.m_closestHitFraction * reach, dir);
}

std::vector<const btCollisionObject*> PhysicsWorld::Enclosing(Vec3 origin, float radius, int layerMask,
                                                              Triggers triggers) {
    sphere_->setUnscaledRadius(radius);
    probe_->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(origin)));
    EnclosingCallback cb({layerMask, triggers}, probe_.get());
    world_->contactTest(probe_.get(), cb);
    return std::move(cb.found);
}

// ---------------------------------------------------------------- frame hooks

void PhysicsWorld::AfterFixedStep() {
    Sync(true);
    std::vector<ContactTracker::Contact> began =
        contacts_.Update(*world_, colliders_, contactPass_++, boundsChanged_);
    boundsChanged_ = false;
    for (const ContactTracker::Contact& contact : began) Report(contact);
}

void PhysicsWorld::Report(const ContactTracker::Contact& contact) {
    // An earlier report's handler may have switched one of the pair off; then there is no contact to tell.
    if (!contact.a->inWorld() || !contact.b->inWorld()) return;
    Object& objectA = contact.a->attachedObject();
    Object& objectB = contact.b->attachedObject();
    // Copies: a handler may add components to its object.
    for (Component* c : objectA.GetComponents<Component>()) c->OnContactBegan(*contact.b);
    for (Component* c : objectB.GetComponents<Component>()) c->OnContactBegan(*contact.a);
}

void PhysicsWorld::PointerEvents() { picker_.Dispatch(scene_, *this); }

void PhysicsWorld::OnObjectDestroyed(Object& object) { picker_.Forget(object); }

}  // namespace platform

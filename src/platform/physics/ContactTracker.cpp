#include "platform/physics/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <iterator>

#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace platform {
namespace {

Collider* ColliderOf(const btBroadphaseProxy* proxy) {
    return static_cast<Collider*>(
        static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

}  // namespace

bool ContactTracker::Qualifies(const Collider& a, const Collider& b) {
    return (a.isTrigger() || b.isTrigger()) && &a.gameObject() != &b.gameObject();
}

ContactTracker::Entry ContactTracker::Ordered(Collider* x, Collider* y) {
    if (x->id_ > y->id_) std::swap(x, y);
    return {x->id_, y->id_, x, y};
}

bool ContactTracker::Overlap(const Collider& x, const Collider& y) {
    // Contacts need only "do they overlap", not how deep, so GJK's distance between the shapes' cores
    // (a box shrunk by its margin, a sphere's centre, a capsule's axis) settles it without the
    // penetration solver: they overlap when the cores lie inside each other or closer than the margins.
    auto* a = static_cast<const btConvexShape*>(x.shape_.get());
    auto* b = static_cast<const btConvexShape*>(y.shape_.get());
    const btTransform& ta = x.body_->getWorldTransform();
    const btTransform& tb = y.body_->getWorldTransform();
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), result)) return true;
    return result.distance <= a->getMargin() + b->getMargin();
}

bool ContactTracker::WasTouching(const Entry& e) const {
    return std::binary_search(touching_.begin(), touching_.end(), e);
}

std::vector<ContactTracker::Contact> ContactTracker::Update(btCollisionWorld& world,
                                                            unsigned long long pass) {
    std::vector<Entry> now = Touching(world, pass);
    std::vector<Entry> began;
    std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(began));
    touching_ = std::move(now);

    std::vector<Contact> out;
    out.reserve(began.size());
    for (const Entry& e : began) out.push_back({e.a, e.b});
    return out;
}

std::vector<ContactTracker::Entry> ContactTracker::Touching(btCollisionWorld& world,
                                                            unsigned long long pass) const {
    world.computeOverlappingPairs();
    const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    std::vector<Entry> now;
    for (int i = 0; i < pairs.size(); ++i) {
        Collider* x = ColliderOf(pairs[i].m_pProxy0);
        Collider* y = ColliderOf(pairs[i].m_pProxy1);
        // A pair admitted before a trigger flag changed is checked again here.
        if (!x || !y || !Qualifies(*x, *y)) continue;
        Entry e = Ordered(x, y);
        bool moved = x->testPass_ == pass || y->testPass_ == pass;
        if (moved ? Overlap(*x, *y) : WasTouching(e)) now.push_back(e);
    }
    std::sort(now.begin(), now.end());
    return now;
}

void ContactTracker::Drop(const Collider& c) {
    std::erase_if(touching_, [&c](const Entry& e) { return e.a == &c || e.b == &c; });
}

}  // namespace platform

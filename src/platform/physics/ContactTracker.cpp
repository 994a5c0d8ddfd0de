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

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

bool ContactTracker::Qualifies(const Collider& a, const Collider& b) {
    return (a.isTrigger() || b.isTrigger()) && &a.gameObject() != &b.gameObject();
}

void ContactTracker::IgnoreLayers(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    ignoredLayers_[a] |= 1u << b;
    ignoredLayers_[b] |= 1u << a;
}

ContactTracker::Entry ContactTracker::Ordered(Collider* x, Collider* y) {
    if (x->id_ > y->id_) std::swap(x, y);
    return {x->id_, y->id_, x, y};
}

// One group: the two objects share a parent, or one is the other's parent.
bool ContactTracker::Grouped(const Collider& x, const Collider& y, When when) {
    if (x.groupContacts && y.groupContacts) return false;
    const Transform* px = when == When::Now ? x.transform().parent() : x.stepParent_;
    const Transform* py = when == When::Now ? y.transform().parent() : y.stepParent_;
    return (px && px == py) || (px && px == &y.transform()) || (py && py == &x.transform());
}

bool ContactTracker::LeftOut(const Collider& x, const Collider& y, When when) const {
    int lx = when == When::Now ? x.layer() : x.stepLayer_;
    int ly = when == When::Now ? y.layer() : y.stepLayer_;
    if (ValidLayer(lx) && ValidLayer(ly) && (ignoredLayers_[lx] >> ly & 1u)) return true;
    return Grouped(x, y, when);
}

// The broad phase's boxes bound the shapes with their margins (and a little more), so shapes whose boxes
// are apart cannot touch: most pairs are settled here without the narrow test.
bool ContactTracker::BoundsOverlap(const Collider& x, const Collider& y) {
    const btBroadphaseProxy* a = x.body_->getBroadphaseHandle();
    const btBroadphaseProxy* b = y.body_->getBroadphaseHandle();
    return !a || !b || TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax);
}

bool ContactTracker::Overlap(const Collider& x, const Collider& y, When when) {
    // Contacts need only "do they overlap", not how deep, so GJK's distance between the shapes' cores
    // (a box shrunk by its margin, a sphere's centre, a capsule's axis) settles it without the
    // penetration solver: they overlap when the cores lie inside each other or closer than the margins.
    auto* a = static_cast<const btConvexShape*>(x.shape_.get());
    auto* b = static_cast<const btConvexShape*>(y.shape_.get());
    auto pose = [when](const Collider& c) {
        if (when == When::Now) return c.body_->getWorldTransform();
        const Quat& q = c.stepRotation_;
        const Vec3& o = c.stepOrigin_;
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(o.x, o.y, o.z));
    };
    const btTransform ta = pose(x), tb = pose(y);
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), result)) return true;
    return result.distance <= a->getMargin() + b->getMargin();
}

bool ContactTracker::WasTouching(const Entry& e) const {
    return std::binary_search(touching_.begin(), touching_.end(), e);
}

std::vector<ContactTracker::Contact> ContactTracker::Update(btCollisionWorld& world,
                                                            const std::vector<Collider*>& colliders,
                                                            unsigned long long pass, bool boundsChanged) {
    Touching(world, pass, boundsChanged);
    std::vector<Entry> began;
    std::vector<Entry> before;
    const std::vector<Entry>* previous = &touching_;
    if (!carriedOn_.empty()) {
        std::set_union(touching_.begin(), touching_.end(), carriedOn_.begin(), carriedOn_.end(),
                       std::back_inserter(before));
        previous = &before;
    }
    std::set_difference(now_.begin(), now_.end(), previous->begin(), previous->end(),
                        std::back_inserter(began));
    touching_.swap(now_);
    NoteStep(colliders, pass);

    std::vector<Contact> out;
    out.reserve(began.size());
    for (const Entry& e : began) out.push_back({e.a, e.b});
    return out;
}

void ContactTracker::Touching(btCollisionWorld& world, unsigned long long pass, bool boundsChanged) {
    // Asked with nothing moved, the broad phase would still move the boxes it saw last move into its
    // tree of resting ones, and a person who walks every frame (but not in every fixed step) would go
    // back and forth between its two trees.
    if (boundsChanged) world.computeOverlappingPairs();
    const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    now_.clear();
    carriedOn_.clear();
    for (int i = 0; i < pairs.size(); ++i) {
        Collider* x = ColliderOf(pairs[i].m_pProxy0);
        Collider* y = ColliderOf(pairs[i].m_pProxy1);
        // A pair admitted before a trigger flag changed is checked again here.
        if (!x || !y || !Qualifies(*x, *y) || LeftOut(*x, *y, When::Now)) continue;
        Entry e = Ordered(x, y);
        // A pair left out at the last step has no state of its own to carry on: test it afresh, and
        // remember whether it overlapped then, so that its contact does not begin twice.
        const bool wasLeftOut = x->stepKnown_ && y->stepKnown_ && LeftOut(*x, *y, When::LastStep);
        const bool moved = x->testPass_ == pass || y->testPass_ == pass;
        bool touching =
            moved || wasLeftOut ? BoundsOverlap(*x, *y) && Overlap(*x, *y, When::Now) : WasTouching(e);
        if (!touching) continue;
        now_.push_back(e);
        if (wasLeftOut && Overlap(*x, *y, When::LastStep)) carriedOn_.push_back(e);
    }
    std::sort(now_.begin(), now_.end());
    std::sort(carriedOn_.begin(), carriedOn_.end());
}

void ContactTracker::NoteStep(const std::vector<Collider*>& colliders, unsigned long long pass) {
    for (Collider* c : colliders) {
        if (!c->stepKnown_ || c->testPass_ == pass) {
            c->stepOrigin_ = c->posedOrigin_;
            c->stepRotation_ = c->posedRotation_;
        }
        c->stepParent_ = c->transform().parent();
        c->stepLayer_ = c->layer();
        c->stepKnown_ = true;
    }
}

void ContactTracker::Drop(const Collider& c) {
    std::erase_if(touching_, [&c](const Entry& e) { return e.a == &c || e.b == &c; });
}

}  // namespace platform

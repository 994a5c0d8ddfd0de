#include "platform/physics/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace platform {
namespace {

Collider* ColliderOf(const btBroadphaseProxy* proxy) {
    return static_cast<Collider*>(
        static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// A sphere is a point grown by its margin and a capsule a segment grown by its margin (Bullet keeps a
// capsule's margin equal to its radius): the core that GJK measures between, in world space.
struct RoundCore {
    btVector3 a, b;  // the segment's ends; the same point for a sphere
    btScalar margin;
};

std::optional<RoundCore> RoundCoreOf(const btCollisionShape& shape, const btTransform& pose) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const auto& sphere = static_cast<const btSphereShape&>(shape);
        return RoundCore{pose.getOrigin(), pose.getOrigin(), sphere.getMargin()};
    }
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        if (capsule.getMargin() != capsule.getRadius()) return std::nullopt;
        btVector3 half(0, 0, 0);
        half[capsule.getUpAxis()] = capsule.getHalfHeight();
        const btVector3 along = pose.getBasis() * half;
        return RoundCore{pose.getOrigin() - along, pose.getOrigin() + along, capsule.getMargin()};
    }
    return std::nullopt;
}

// The squared distance between segment p0-p1 and the box of half extents h about the origin, in the
// box's own frame. Along the segment the distance is convex and, between the points where the segment
// crosses the box's face planes, a quadratic of the segment's parameter: each piece's least value is
// found in closed form, and the least of them is the answer.
btScalar SegmentBoxDistanceSquared(const btVector3& p0, const btVector3& p1, const btVector3& h) {
    const btVector3 d = p1 - p0;
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) <= btScalar(1e-12)) continue;
        for (btScalar plane : {-h[i], h[i]}) {
            btScalar t = (plane - p0[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    // At most eight: an insertion sort.
    for (int i = 1; i < n; ++i)
        for (int k = i; k > 0 && cuts[k] < cuts[k - 1]; --k) std::swap(cuts[k], cuts[k - 1]);
    auto at = [&](btScalar t) {
        btScalar sum = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar v = p0[i] + d[i] * t;
            btScalar out = v > h[i] ? v - h[i] : v < -h[i] ? v + h[i] : 0;
            sum += out * out;
        }
        return sum;
    };
    btScalar best = at(0);
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar lo = cuts[k], hi = cuts[k + 1];
        best = std::min(best, at(hi));
        if (hi - lo <= btScalar(1e-12)) continue;
        // Which faces the piece lies beyond is fixed inside it: the sum of their squared gaps is
        // a t^2 + b t + c, least at -b / 2a.
        const btScalar mid = (lo + hi) / 2;
        btScalar a = 0, b = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar v = p0[i] + d[i] * mid;
            if (v > h[i] || v < -h[i]) {
                btScalar face = v > h[i] ? h[i] : -h[i];
                a += d[i] * d[i];
                b += 2 * d[i] * (p0[i] - face);
            }
        }
        if (a > 0) {
            btScalar t = btClamped(-b / (2 * a), lo, hi);
            best = std::min(best, at(t));
        }
    }
    return best;
}

// The squared distance between segments p0-p1 and q0-q1 (either may be a point).
btScalar SegmentDistanceSquared(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                                const btVector3& q1) {
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    constexpr btScalar kTiny = btScalar(1e-12);
    btScalar s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) return r.length2();
    if (a <= kTiny) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denominator = a * e - b * b;
            s = denominator > kTiny ? btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// Whether `round` (a sphere or capsule) and `other` (a sphere, capsule or box) overlap, by the same rule as
// GJK's: cores no farther apart than the two margins. Empty when the pair is not of those kinds.
std::optional<bool> RoundOverlap(const btCollisionShape& round, const btTransform& roundPose,
                                 const btCollisionShape& other, const btTransform& otherPose) {
    auto core = RoundCoreOf(round, roundPose);
    if (!core) return std::nullopt;
    if (auto second = RoundCoreOf(other, otherPose)) {
        const btScalar reach = core->margin + second->margin;
        return SegmentDistanceSquared(core->a, core->b, second->a, second->b) <= reach * reach;
    }
    if (other.getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
    const auto& box = static_cast<const btBoxShape&>(other);
    const btTransform toBox = otherPose.inverse();
    const btScalar reach = core->margin + box.getMargin();
    return SegmentBoxDistanceSquared(toBox * core->a, toBox * core->b, box.getHalfExtentsWithoutMargin()) <=
           reach * reach;
}

}  // namespace

bool ContactTracker::Qualifies(const Collider& a, const Collider& b) {
    return (a.isTrigger() || b.isTrigger()) && &a.gameObject() != &b.gameObject();
}

bool ContactTracker::Admits(const Collider& a, const Collider& b) const {
    return Qualifies(a, b) && !LeftOut(a, b, When::Now);
}

bool ContactTracker::AdmissionChanged(const Collider& c) {
    return c.stepKnown_ && (c.transform().parent() != c.stepParent_ || c.layer() != c.stepLayer_ ||
                            c.groupContacts != c.stepGroupContacts_);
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
    const bool groupX = when == When::Now ? x.groupContacts : x.stepGroupContacts_;
    const bool groupY = when == When::Now ? y.groupContacts : y.stepGroupContacts_;
    if (groupX && groupY) return false;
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
    // People are capsules, what they brush mostly capsules and boxes: between a round shape and another
    // round shape or a box, the distance of their cores has a closed form.
    if (auto overlap = RoundOverlap(*a, ta, *b, tb)) return *overlap;
    if (auto overlap = RoundOverlap(*b, tb, *a, ta)) return *overlap;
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
        c->stepGroupContacts_ = c->groupContacts;
        c->stepKnown_ = true;
    }
}

void ContactTracker::Drop(const Collider& c) {
    std::erase_if(touching_, [&c](const Entry& e) { return e.a == &c || e.b == &c; });
}

}  // namespace platform

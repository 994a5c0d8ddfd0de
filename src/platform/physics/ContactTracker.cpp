#include "platform/physics/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <iterator>

#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace platform {
namespace {

bool AnyPointTouches(const btPersistentManifold& m) {
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= 0) return true;
    return false;
}

}  // namespace

bool ContactTracker::Qualifies(const Collider& a, const Collider& b) {
    return (a.isTrigger() || b.isTrigger()) && &a.gameObject() != &b.gameObject();
}

ContactTracker::Entry ContactTracker::Ordered(Collider* x, Collider* y) {
    if (x->id_ > y->id_) std::swap(x, y);
    return {x->id_, y->id_, x, y};
}

std::vector<ContactTracker::Contact> ContactTracker::Update(btCollisionWorld& world,
                                                            btCollisionDispatcher& dispatcher) {
    // Manifolds keep points from earlier steps (a solver wants them; we want only this step's
    // overlap), so they are emptied before the narrow phase refills them.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    world.computeOverlappingPairs();
    dispatcher.dispatchAllCollisionPairs(world.getPairCache(), world.getDispatchInfo(), &dispatcher);

    std::vector<Entry> now = Touching(dispatcher);
    std::vector<Entry> began;
    std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(), std::back_inserter(began));
    touching_ = std::move(now);

    std::vector<Contact> out;
    out.reserve(began.size());
    for (const Entry& e : began) out.push_back({e.a, e.b});
    return out;
}

std::vector<ContactTracker::Entry> ContactTracker::Touching(btCollisionDispatcher& dispatcher) const {
    std::vector<Entry> now;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if (!AnyPointTouches(m)) continue;
        auto* x = static_cast<Collider*>(m.getBody0()->getUserPointer());
        auto* y = static_cast<Collider*>(m.getBody1()->getUserPointer());
        // A pair admitted before a trigger flag changed is checked again here.
        if (x && y && Qualifies(*x, *y)) now.push_back(Ordered(x, y));
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    return now;
}

void ContactTracker::Drop(const Collider& c) {
    std::erase_if(touching_, [&c](const Entry& e) { return e.a == &c || e.b == &c; });
}

}  // namespace platform

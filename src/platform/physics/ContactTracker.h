#pragma once
// Trigger contacts between fixed steps. A pair of colliders counts when at least one of them is a
// trigger and they hang on different objects. Its contact begins after the first fixed step at whose
// end the two shapes overlap or touch, and ends at the first step after which they no longer do, or as
// soon as either collider leaves the world (switched off, its object deactivated or destroyed); a
// collider that comes back while still overlapping begins a new contact. Main thread only.

#include <vector>

class btCollisionDispatcher;
class btCollisionWorld;

namespace platform {

class Collider;

class ContactTracker {
public:
    struct Contact {
        Collider* a;  ///< the older collider of the pair (smaller id)
        Collider* b;
    };

    /// Whether the pair can have a contact at all.
    static bool Qualifies(const Collider& a, const Collider& b);

    /// Runs the narrow phase over the broad phase's pairs (poses must be synced) and returns the
    /// contacts that began since the last call, ordered by the colliders' ids so runs repeat.
    std::vector<Contact> Update(btCollisionWorld& world, btCollisionDispatcher& dispatcher);
    /// Ends every contact of the collider without a report.
    void Drop(const Collider& c);
    int touchingCount() const { return static_cast<int>(touching_.size()); }

private:
    struct Entry {
        unsigned long long idA, idB;  // idA < idB
        Collider* a;
        Collider* b;
        bool operator<(const Entry& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool operator==(const Entry& o) const { return idA == o.idA && idB == o.idB; }
    };
    static Entry Ordered(Collider* x, Collider* y);
    std::vector<Entry> Touching(btCollisionDispatcher& dispatcher) const;

    std::vector<Entry> touching_;  // sorted
};

}  // namespace platform

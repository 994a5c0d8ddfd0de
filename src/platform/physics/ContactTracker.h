#pragma once
// Trigger contacts between fixed steps. A pair of colliders counts when at least one of them is a
// trigger and they hang on different objects. Its contact begins after the first fixed step at whose
// end the two shapes overlap or touch, and ends at the first step after which they no longer do, or as
// soon as either collider leaves the world (switched off, its object deactivated or destroyed); a
// collider that comes back while still overlapping begins a new contact. Main thread only.

#include <vector>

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

    /// Tests the broad phase's pairs for overlap (poses must be synced) and returns the contacts that
    /// began since the last call, ordered by the colliders' ids so runs repeat. Only pairs with a
    /// collider marked for this pass (Collider::testPass_ == pass: it moved, changed shape or came
    /// into the world since the last pass) are tested; the others keep what they were.
    std::vector<Contact> Update(btCollisionWorld& world, unsigned long long pass);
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
    static bool Overlap(const Collider& x, const Collider& y);
    bool WasTouching(const Entry& e) const;
    std::vector<Entry> Touching(btCollisionWorld& world, unsigned long long pass) const;

    std::vector<Entry> touching_;  // sorted
};

}  // namespace platform

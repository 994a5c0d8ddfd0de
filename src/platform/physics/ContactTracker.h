#pragma once
// Trigger contacts between fixed steps. A pair of colliders counts when at least one of them is a
// trigger and they hang on different objects. Its contact begins after the first fixed step at whose
// end the two shapes overlap or touch, and ends at the first step after which they no longer do, or as
// soon as either collider leaves the world (switched off, its object deactivated or destroyed); a
// collider that comes back while still overlapping begins a new contact. Main thread only.
//
// Left out, neither tested nor reported: pairs on two layers the world ignores for contacts, and pairs
// within one group (Collider::groupContacts). Both are judged at each step's end; a pair that stops
// being left out while it overlaps, and overlapped at the end of the step before, carries on its contact
// rather than beginning one, just as if it had been tracked throughout.

#include <cstdint>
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

    /// Whether the pair can have a contact at all: one of them a trigger, on different objects.
    static bool Qualifies(const Collider& a, const Collider& b);
    /// Whether the pair qualifies and is not left out as things stand now: what the broad phase keeps.
    bool Admits(const Collider& a, const Collider& b) const;
    /// Whether anything the last question depends on changed for the collider since the last pass (its
    /// parent, layer or grouping), so that the broad phase must be asked again about its pairs.
    static bool AdmissionChanged(const Collider& c);
    /// Contacts between colliders on these two layers (0..31; the same layer twice for one layer with
    /// itself) are left out from now on.
    void IgnoreLayers(int a, int b);

    /// Tests the broad phase's pairs for overlap (poses must be synced) and returns the contacts that
    /// began since the last call, ordered by the colliders' ids so runs repeat. Only pairs with a
    /// collider marked for this pass (Collider::testPass_ == pass: it moved, changed shape or came
    /// into the world since the last pass) are tested; the others keep what they were. Then notes every
    /// collider's pose, parent and layer as they were for this pass. `boundsChanged`: whether any
    /// collider's bounds changed, or one came or went, since the last call; if not, the broad phase's
    /// pairs are as they were and it is not asked again.
    std::vector<Contact> Update(btCollisionWorld& world, const std::vector<Collider*>& colliders,
                                unsigned long long pass, bool boundsChanged = true);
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
    enum class When { Now, LastStep };

    static Entry Ordered(Collider* x, Collider* y);
    static bool Grouped(const Collider& x, const Collider& y, When when);
    bool LeftOut(const Collider& x, const Collider& y, When when) const;
    static bool BoundsOverlap(const Collider& x, const Collider& y);
    static bool Overlap(const Collider& x, const Collider& y, When when);
    bool WasTouching(const Entry& e) const;
    void Touching(btCollisionWorld& world, unsigned long long pass, bool boundsChanged);
    static void NoteStep(const std::vector<Collider*>& colliders, unsigned long long pass);

    std::uint32_t ignoredLayers_[32] = {};  // bit b of entry a: layers a and b are left out
    std::vector<Entry> touching_;           // sorted
    std::vector<Entry> now_, carriedOn_;    // this pass's, kept to reuse their storage
};

}  // namespace platform

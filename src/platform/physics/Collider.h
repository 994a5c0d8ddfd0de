#pragma once
// The base of the shapes that casts, pointer picking and trigger contacts see. A collider is in its
// scene's PhysicsWorld exactly while it is enabled and its object is active in the hierarchy; switching
// either off takes it out of the world at once and ends its contacts. Its layer and tag are its
// object's, read at the moment of each query, so changing them needs no notice. Sizes are in the
// object's local units: the world shape follows the object's position, rotation and lossy scale.
// Main thread only.

#include <memory>
#include <string>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class PhysicsWorld;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// A trigger is seen by casts and reports contacts, but pointer picking passes through it.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    /// Centre of the shape, local to the object (scaled with it). Default: the object's origin.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 localCenter);

    /// The object the collider hangs on (what a cast's hit names).
    Object& attachedObject() const { return gameObject(); }
    int layer() const;               ///< the object's layer, 0..31
    const std::string& tag() const;  ///< the object's tag
    /// True while the collider takes part in casts and contacts.
    bool inWorld() const { return world_ != nullptr; }

    /// False: no trigger contacts with the colliders on its object's parent or on its object's siblings
    /// (the rest of a group that moves together); such pairs are neither tested nor reported while the
    /// grouping holds. A pair that leaves the group while it overlaps carries on touching, as though it
    /// had been tracked all along.
    bool groupContacts = true;

    void OnEnable() final;
    void OnDisable() final;

protected:
    /// The shape in world units, centred at the origin, for the object's lossy scale (absolute values).
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
    /// Subclasses call this when a size changes; the world rebuilds the shape at its next sync.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    std::unique_ptr<btCollisionObject> body_;
    std::unique_ptr<btCollisionShape> shape_;
    PhysicsWorld* world_ = nullptr;  ///< set while in the world
    unsigned long long id_ = 0;      ///< unique per run; orders contacts so reports repeat run to run
    int slot_ = -1;                  ///< index in the world's list
    static constexpr unsigned long long kNeverSynced = ~0ull;  ///< no transform stamp reaches it
    unsigned long long syncedStamp_ = kNeverSynced;
    Vec3 syncedScale_{};
    unsigned long long testPass_ = 0;  ///< the contact pass that must test this collider's pairs
    // The pose given to the body, and what it was at the end of the last contact pass with its parent and
    // layer then (stepKnown_ false until the collider has been through one).
    Vec3 posedOrigin_{};
    Quat posedRotation_{};
    bool posed_ = false;         ///< the body has had a pose
    bool shapeChanged_ = false;  ///< a new shape since the last pose
    Vec3 stepOrigin_{};
    Quat stepRotation_{};
    const Transform* stepParent_ = nullptr;
    int stepLayer_ = 0;
    bool stepGroupContacts_ = true;
    bool stepKnown_ = false;
    bool shapeDirty_ = true;
    bool isTrigger_ = false;
    Vec3 center_{};
};

}  // namespace platform

#pragma once
// Position, rotation and scale of an Object, local to its parent, and the parent/child order.
// World values are derived from the parent chain on request, so moving a parent moves its children;
// each transform keeps its world values until it or an ancestor changes.

#include <string_view>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : object_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& gameObject() const { return object_; }

    // Local values (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
    void SetLocalScale(Vec3 s);

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    void SetPositionAndRotation(Vec3 p, Quat r);

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Moves this transform under `newParent` (nullptr: to the scene's root), as its last child. With
    /// keepWorld the world position and rotation stay as they were; otherwise the local values stay.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// A direct child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Grows whenever this transform or an ancestor changes or is re-parented; lets collision sync only
    /// what moved.
    unsigned long long changeStamp() const;
    /// The stamp of the latest change to any transform of any scene: while it stays the same, no
    /// transform has changed.
    static unsigned long long LatestStamp();

    /// Marks this transform as one whose world pose a system keeps a copy of (a collider's body), so
    /// that LatestWatchedStamp tells that system whether its copies may be stale. Calls pair up.
    void Watch() { CountWatched(1); }
    void Unwatch() { CountWatched(-1); }
    /// The stamp of the latest change to a watched transform or to an ancestor of one (a re-parenting
    /// included): while it stays the same, every watched world pose is as it was. Changes to other
    /// transforms (a ghost, a camera, the interface) leave it alone.
    static unsigned long long LatestWatchedStamp();

private:
    friend class Scene;
    std::vector<Transform*>& Siblings() const;
    void Touched();
    void CountWatched(int n);  // this transform and its ancestors gain n watched transforms below

    struct World {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const World& world() const;
    /// A stale transform's descendants are all stale too, so marking stops where it finds one.
    void MarkStale();

    Object& object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    unsigned long long stamp_ = 0;
    int watchedBelow_ = 0;  ///< watched transforms in this subtree, this one included
    mutable World world_{};
    mutable bool worldStale_ = true;
};

}  // namespace platform

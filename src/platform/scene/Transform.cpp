/*
 * Each change to a local value stamps the transform from one global counter and marks its subtree
 * stale; the next world query recomputes only the stale part of the parent chain. World setters
 * convert their argument into the parent's space and go through the local setters, so they are
 * stamped the same way. Re-parenting and reordering edit the sibling list, which for a root
 * belongs to the scene, and then notify the scene.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {
unsigned long long stampCounter = 0;  // main thread only
unsigned long long watchedStamp = 0;  // main thread only
}  // namespace

void Transform::Touched() {
    stamp_ = ++stampCounter;
    // A watched transform further down moves with this one, so the count covers the whole subtree
    // and not just this transform.
    if (watchedBelow_ > 0) watchedStamp = stamp_;
    MarkStale();
}

// Stopping early is sound because world() refreshes the parent before clearing a child's flag, so
// a fresh transform never sits under a stale one.
void Transform::MarkStale() {
    if (worldStale_) return;
    worldStale_ = true;
    for (Transform* c : children_) c->MarkStale();
}

const Transform::World& Transform::world() const {
    if (!worldStale_) return world_;
    if (parent_) {
        const World& p = parent_->world();
        // With an unrotated parent at (10,0,0) of scale 2, a local position of (3,0,0) gives 10 +
        // 2*3, so (16,0,0).
        world_.position = p.position + p.rotation * Vec3::Scale(p.scale, localPosition_);
        world_.rotation = p.rotation * localRotation_;
        world_.scale = Vec3::Scale(p.scale, localScale_);
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldStale_ = false;
    return world_;
}

unsigned long long Transform::LatestStamp() { return stampCounter; }
unsigned long long Transform::LatestWatchedStamp() { return watchedStamp; }

void Transform::CountWatched(int n) {
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += n;
    watchedStamp = ++stampCounter;  // a pose starts or stops being copied: copies are due a look
}

// Touched stamps only the transform that changed, not its descendants, so the ancestors must be
// consulted: own stamp 4 under a parent stamped 9 gives 9.
unsigned long long Transform::changeStamp() const {
    unsigned long long s = stamp_;
    for (Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
    return s;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touched();
}
void Transform::SetLocalRotation(Quat r) {
    localRotation_ = r.Normalized();
    Touched();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touched();
}

// A root's world values are its local ones: nothing to keep.
Vec3 Transform::position() const { return parent_ ? world().position : localPosition_; }

Quat Transform::rotation() const { return parent_ ? world().rotation : localRotation_; }

Vec3 Transform::lossyScale() const { return parent_ ? world().scale : localScale_; }

Vec3 Transform::TransformPoint(Vec3 local) const {
    const World& w = world();
    return w.position + w.rotation * Vec3::Scale(w.scale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const World& w = this->world();
    Vec3 d = w.rotation.Inverse() * (world - w.position);
    Vec3 s = w.scale;
    // An axis scaled to zero has no inverse; it yields 0 instead of a division by zero.
    auto safe = [](float v, float k) { return k != 0 ? v / k : 0.0f; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
    SetPosition(p);
    SetRotation(r);
}

std::vector<Transform*>& Transform::Siblings() const {
    return parent_ ? parent_->children_ : object_.scene().roots_;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never under itself
    // The world pose and the old sibling list both depend on parent_, so they are taken before it
    // changes.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    auto& old = Siblings();
    old.erase(std::find(old.begin(), old.end(), this));
    // The watched transforms below this one now hang under the new parent's chain.
    for (Transform* p = parent_; p; p = p->parent_) p->watchedBelow_ -= watchedBelow_;
    parent_ = newParent;
    for (Transform* p = parent_; p; p = p->parent_) p->watchedBelow_ += watchedBelow_;
    Siblings().push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Needed even without keepWorld: the local values stay, but the world values now derive from
    // another chain.
    Touched();
    object_.scene().ActivationChanged(object_);
}

int Transform::GetSiblingIndex() const {
    auto& sib = Siblings();
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& sib = Siblings();
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after the removal, so the index counts the other siblings: among three, index 3
    // becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    object_.scene().HierarchyChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->object_.name != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name: when the rest of the path is absent under one match, the next
        // is tried.
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

}  // namespace platform

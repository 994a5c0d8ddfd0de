#pragma once
// A scene object: name, tag, layer, activation, a Transform and its components. Objects are made and
// destroyed only through their Scene; destruction takes effect at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;

class Object {
public:
    Object(Scene& scene, std::string name, unsigned long long id);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  ///< [Limit: 0..31]
    bool dontDestroyOnLoad = false;

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    unsigned long long id() const { return id_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs Awake (first time) and OnEnable of the components under it that become active;
    /// deactivating runs OnDisable and stops their timed routines.
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return destroyPending_; }

    /// Adds a component. On an active object its Awake and OnEnable run before this returns (unless the
    /// scene is building a template, when they run once the whole copy is built).
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        Attach(std::move(owned), StepsOf<T>());
        return c;
    }

    /// The first component that is a T. Each object remembers its answers (until a component comes or
    /// goes), so asking every frame costs a short scan of what was asked before, not a cast per component.
    template <typename T>
    T* GetComponent() const {
        const void* type = &kTypeKey<T>;
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                found = t;
                break;
            }
        lookups_.push_back({type, found});
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    /// This object first, then its children depth-first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// This object first, then its parents upwards.
    template <typename T>
    T* GetComponentInParent() {
        for (Object* o = this; o;
             o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the operation bound under `message` on every component of this object that has one.
    /// Returns whether any did.
    bool SendMessage(std::string_view message);

private:
    friend class Scene;
    friend class Transform;

    template <typename T>
    static unsigned StepsOf() {
        // A type overrides a step when &T::Step no longer names Component's own member.
        unsigned steps = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) steps |= Component::kUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            steps |= Component::kFixedUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) steps |= Component::kLateUpdate;
        return steps;
    }
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c, unsigned steps);
    /// Called whenever a component is added, marked destroyed or removed.
    void ForgetLookups() { lookups_.clear(); }

    template <typename T>
    static constexpr char kTypeKey = 0;  // one address per type, the same in every file
    struct Lookup {
        const void* type;
        void* found;  // a T* for the type keyed, or nullptr
    };

    Scene& scene_;
    unsigned long long id_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
};

template <typename T>
T* Component::GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
}

}  // namespace platform

#pragma once
// The base of everything that hangs on an Object. The scene calls the lifecycle steps in this order:
// Awake once (when the object is first active in the hierarchy), OnEnable/OnDisable as the object's
// active-in-hierarchy or the component's `enabled` changes, Start once before the first per-frame step,
// then Update / FixedUpdate / LateUpdate, and OnDestroy. Only components that override a per-frame step
// are put on that step's list (see Object::AddComponent).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/routine/Routine.h"

namespace platform {

class Collider;
class Object;
class Scene;
class Transform;
struct Time;
class Input;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    const Time& time() const;
    Input& input() const;

    /// Switching a component off calls OnDisable and takes it off the per-frame lists; its timed
    /// routines keep running (only deactivating the object stops them).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// A component of type T on this component's object (defined in Object.h).
    template <typename T>
    T* GetComponent() const;

    // Lifecycle steps.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Engine events.
    virtual void OnPointerDown() {}    ///< a press hit this object's collider
    virtual void OnPointerDrag() {}    ///< every frame while that press is held
    virtual void OnPointerUp() {}      ///< the press was released (wherever the pointer is)
    virtual void OnPointerCancel() {}  ///< the press ended without a release (a cancelled touch)
    virtual void OnContactBegan(Collider& /*other*/) {}  ///< a trigger contact started
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// Starts a timed routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component (a finished or foreign one is ignored).
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    /// Named operations that clips and interface bindings call by name (Object::SendMessage).
    void BindMessage(std::string name, std::function<void()> operation);
    bool HandleMessage(std::string_view name);

private:
    friend class Object;
    friend class Scene;

    enum Step : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  ///< OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startPending_ = false;
    bool destroyed_ = false;
    unsigned steps_ = 0;             ///< which per-frame steps this type overrides
    unsigned long long serial_ = 0;  ///< grows with every component added to the scene (creation order)
    int slot_[3] = {-1, -1, -1};     ///< index in each per-frame list, -1 when absent
    // Few components bind messages: the table is made by the first BindMessage.
    std::unique_ptr<std::map<std::string, std::function<void()>, std::less<>>> messages_;
};

}  // namespace platform

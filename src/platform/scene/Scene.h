#pragma once
// The one world of a run: its objects, their lifecycle, the clock readings, input, timed routines and
// the engine systems. `Frame` is the frame function; its phases run in this order (never reorder them
// without reading the comment in Scene.cpp):
//   1 input  2 fixed steps  3 pointer events  4 starts and Update  5 routines  6 animation
//   7 LateUpdate, drawing, then the objects destroyed this frame go.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "platform/random/Random.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Object.h"
#include "platform/scene/System.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/TextResources.h"
#include "platform/time/Time.h"

namespace platform {

class KeyValueStore;

class Scene {
public:
    explicit Scene(unsigned seed = 0);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene most recently made and not yet destroyed (single-instance services look here).
    static Scene* Current();
    /// Grows with every scene made; per-type caches keyed to a scene compare against it.
    static unsigned long long Generation();

    // --- objects ---
    /// A new active object at the root (or under `parent`), at the origin of its parent.
    Object& CreateObject(std::string name, Transform* parent = nullptr);
    /// Destroys the object and everything under it at the end of the frame.
    void Destroy(Object& object);
    void Destroy(Component& component);
    bool Exists(unsigned long long objectId) const { return byId_.count(objectId) != 0; }
    /// First active object with this name, in creation order (one destroyed this frame still counts
    /// until the frame ends); nullptr when none.
    Object* Find(std::string_view name) const;
    const std::vector<Transform*>& roots() const { return roots_; }
    /// Rises whenever the tree's shape or membership may have changed: an object switched on or off,
    /// moved to another parent or place among its siblings, a component added, switched on or off, or
    /// anything destroyed. What is cached from a walk of the tree is good while it stays the same.
    unsigned long long hierarchyStamp() const { return hierarchyStamp_; }
    void HierarchyChanged() { ++hierarchyStamp_; }

    /// First enabled component of type T on an active object, in creation order (objects in the order
    /// they were made, then each object's components in the order they were added).
    template <typename T>
    T* FindObjectOfType() const {
        return FindFirstObjectOfType<T>([](const T&) { return true; });
    }
    /// Every enabled component of type T on an active object, in creation order.
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : Members<T>())
            if (Findable(*c)) out.push_back(static_cast<T*>(c));
        return out;
    }
    /// The first component that FindObjectsOfType<T> would list and `accept` takes; nullptr when none.
    template <typename T, typename Accept>
    T* FindFirstObjectOfType(Accept&& accept) const {
        for (Component* c : Members<T>())
            if (Findable(*c) && accept(*static_cast<T*>(c))) return static_cast<T*>(c);
        return nullptr;
    }

    /// While building (nested), Awake/OnEnable of what becomes active wait until the outermost
    /// EndBuild, so a template's components see the whole copy when they wake.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    /// Makes a copy of the template at `path` under `parent` at a world position and rotation; nullptr
    /// (and one log line) when no such template is registered.
    Object* Instantiate(std::string_view path, Transform* parent = nullptr, Vec3 position = {},
                        Quat rotation = {});

    // --- the frame ---
    /// Runs one frame that took `realSeconds` of real time.
    void Frame(double realSeconds);
    /// Sends the pause notice to every component of an active object.
    void NotifyApplicationPause(bool paused);
    /// Asks the loop to end after this frame (closing the window, a quit button).
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- services ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    AxisRegistry& axes() { return axes_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    TemplateLibrary& templates() { return templates_; }
    TextResources& resources() { return resources_; }
    /// The persistent store the app opened; nullptr only in tests that set none.
    KeyValueStore* store() const { return store_; }
    void SetStore(KeyValueStore* store) { store_ = store; }

    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& s = *owned;
        systemsByType_[typeid(T)] = &s;
        systems_.push_back(std::move(owned));
        return s;
    }
    template <typename T>
    T* GetSystem() const {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    friend class Object;
    friend class Component;
    friend class Transform;

    // The lookups by type are served from per-type lists, so they cost no walk over the scene. A type's
    // list is made the first time it is asked for, from every component there is, and is kept up to
    // date as components are added and go; it holds components whatever their state, in creation order,
    // and the lookups pick the enabled ones on active objects.
    struct TypeList {
        bool (*matches)(const Component&) = nullptr;
        std::vector<Component*> members;
        bool made = false;
    };
    template <typename T>
    static bool IsA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    template <typename T>
    const std::vector<Component*>& Members() const {
        static_assert(std::is_base_of_v<Component, T>, "lookups by type find components");
        static const size_t slot = NextTypeSlot();
        return MembersAt(slot, &IsA<T>);
    }
    static size_t NextTypeSlot();
    const std::vector<Component*>& MembersAt(size_t slot, bool (*matches)(const Component&)) const;
    static bool Findable(const Component& c);
    void IndexAdded(Component& c);
    void IndexRemoved(const Component& c);

    struct StepList {
        std::vector<Component*> items;
        bool holes = false;
        void Add(Component& c, int which);
        void Remove(Component& c, int which);
        void Compact(int which);
    };

    // Lifecycle.
    void Sync(Component& c);
    void SyncObject(Object& o);
    void ActivationChanged(Object& root);
    void Register(Component& c);
    void Unregister(Component& c);
    void FinalizeDestroy(Object& o);

    // Frame phases.
    void AdvanceClock(double realSeconds);
    void ReadInput();
    void RunFixedSteps();
    void DispatchPointerEvents();
    void RunStarts();
    void RunUpdates();
    void Animate();
    void LateUpdateAndDraw();
    void DestroyPending();
    void WalkStep(int which, void (Component::*step)());
    template <typename F>
    void ForEachSystem(F&& hook);

    Time time_;
    Input input_;
    AxisRegistry axes_;
    Random random_;
    RoutineScheduler routines_{time_};
    TemplateLibrary templates_;
    TextResources resources_;
    KeyValueStore* store_ = nullptr;

    std::vector<std::unique_ptr<Object>> objects_;  // creation order
    std::unordered_map<unsigned long long, Object*> byId_;
    std::vector<Transform*> roots_;
    unsigned long long nextId_ = 1;
    unsigned long long hierarchyStamp_ = 0;

    StepList steps_[3];
    std::vector<Component*> pendingStarts_;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int buildDepth_ = 0;
    std::vector<Object*> deferredSync_;
    double fixedAccumulator_ = 0;
    bool tearingDown_ = false;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemsByType_;

    mutable std::vector<TypeList> typeLists_;  // by type slot
    unsigned long long nextComponentSerial_ = 1;
};

}  // namespace platform

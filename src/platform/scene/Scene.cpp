#include "platform/scene/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/log/Log.h"

namespace platform {
namespace {

Scene* currentScene = nullptr;
unsigned long long sceneGeneration = 0;

constexpr int kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2;
constexpr unsigned kStepBits[3] = {1, 2, 4};  // Component::Step values, in list order

void CollectSubtree(Object& root, std::vector<Object*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

Scene::Scene(unsigned seed) : random_(seed) {
    currentScene = this;
    ++sceneGeneration;
}

Scene::~Scene() {
    tearingDown_ = true;
    // Every component hears OnDisable and OnDestroy before any is freed, so teardown code may still
    // reach its neighbours.
    for (auto& o : objects_)
        for (auto& c : o->components_) {
            routines_.StopAll(c.get());
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
        }
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
    for (auto& o : objects_) {
        for (auto& c : o->components_) c->destroyed_ = true;
        o->ForgetLookups();
    }
    typeLists_.clear();
    objects_.clear();
    if (currentScene == this) currentScene = nullptr;
}

Scene* Scene::Current() { return currentScene; }
unsigned long long Scene::Generation() { return sceneGeneration; }

// ---------------------------------------------------------------- objects

Object& Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name), nextId_++);
    Object& o = *owned;
    objects_.push_back(std::move(owned));
    byId_[o.id()] = &o;
    o.transform_.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o.transform_);
    o.activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy();
    return o;
}

void Scene::Destroy(Object& object) {
    if (object.destroyPending_) return;
    HierarchyChanged();
    std::vector<Object*> subtree;
    CollectSubtree(object, subtree);
    for (Object* o : subtree) o->destroyPending_ = true;
    destroyQueue_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    HierarchyChanged();
    if (component.destroyed_ || std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(),
                                          &component) != componentDestroyQueue_.end())
        return;
    componentDestroyQueue_.push_back(&component);
}

Object* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Scene::EndBuild() {
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    std::vector<Object*> deferred;
    deferred.swap(deferredSync_);
    for (Object* o : deferred) SyncObject(*o);
}

Object* Scene::Instantiate(std::string_view path, Transform* parent, Vec3 position, Quat rotation) {
    const TemplateBuilder* builder = templates_.Find(path);
    if (!builder) {
        Log::Error("template '{}' is not registered", path);
        return nullptr;
    }
    std::string_view leaf = path.substr(path.rfind('/') + 1);
    BeginBuild();
    Object& root = CreateObject(std::string(leaf) + "(Clone)", parent);
    root.transform().SetPositionAndRotation(position, rotation);
    (*builder)(root);
    EndBuild();
    return &root;
}

// ---------------------------------------------------------------- lookups by type

size_t Scene::NextTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

bool Scene::Findable(const Component& c) {
    const Object& o = *c.object_;
    return o.activeInHierarchy_ && !o.destroyPending_ && c.enabled_ && !c.destroyed_;
}

const std::vector<Component*>& Scene::MembersAt(size_t slot, bool (*matches)(const Component&)) const {
    if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
    TypeList& list = typeLists_[slot];
    if (!list.made) {
        list.made = true;
        list.matches = matches;
        for (auto& o : objects_)
            for (auto& c : o->components_)
                if (matches(*c)) list.members.push_back(c.get());
    }
    return list.members;
}

void Scene::IndexAdded(Component& c) {
    c.serial_ = nextComponentSerial_++;
    // Creation order: objects in the order they were made, then each object's components as added.
    auto createdBefore = [](const Component* a, const Component* b) {
        unsigned long long objectA = a->object_->id(), objectB = b->object_->id();
        return objectA != objectB ? objectA < objectB : a->serial_ < b->serial_;
    };
    for (TypeList& list : typeLists_) {
        if (!list.made || !list.matches(c)) continue;
        // Nearly always the newest object's: then it goes at the end.
        auto at = std::upper_bound(list.members.begin(), list.members.end(), &c, createdBefore);
        list.members.insert(at, &c);
    }
}

void Scene::IndexRemoved(const Component& c) {
    for (TypeList& list : typeLists_)
        if (list.made) std::erase(list.members, &c);
}

// ---------------------------------------------------------------- lifecycle

void Scene::Sync(Component& c) {
    if (c.destroyed_ || tearingDown_) return;
    HierarchyChanged();
    Object& o = *c.object_;
    bool active = o.activeInHierarchy_;
    if (buildDepth_ > 0 && active && (!c.awoken_ || (c.enabled_ && !c.live_))) {
        deferredSync_.push_back(&o);
        return;
    }
    if (active && !c.awoken_) {
        c.awoken_ = true;
        c.Awake();  // may deactivate or disable; read the state again below
    }
    bool want = o.activeInHierarchy_ && c.enabled_ && !c.destroyed_;
    if (want && !c.live_) {
        c.live_ = true;
        Register(c);
        if (!c.started_ && !c.startPending_) {
            c.startPending_ = true;
            pendingStarts_.push_back(&c);
        }
        c.OnEnable();
    } else if (!want && c.live_) {
        c.live_ = false;
        Unregister(c);
        c.OnDisable();
    }
}

void Scene::SyncObject(Object& o) {
    // Index walk: a component's Awake may add components to its own object.
    for (size_t i = 0; i < o.components_.size(); ++i) Sync(*o.components_[i]);
}

void Scene::ActivationChanged(Object& root) {
    HierarchyChanged();
    std::vector<Object*> subtree;
    CollectSubtree(root, subtree);
    std::vector<Object*> changed;
    for (Object* o : subtree) {
        Transform* p = o->transform_.parent_;
        bool now = o->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
        if (now != o->activeInHierarchy_) {
            o->activeInHierarchy_ = now;
            changed.push_back(o);
        }
    }
    // Flags first, callbacks after: a callback then sees the whole subtree in its new state.
    for (Object* o : changed) {
        if (!o->activeInHierarchy_)
            for (auto& c : o->components_) routines_.StopAll(c.get());
        SyncObject(*o);
    }
}

void Scene::Register(Component& c) {
    for (int k = 0; k < 3; ++k)
        if (c.steps_ & kStepBits[k]) steps_[k].Add(c, k);
}

void Scene::Unregister(Component& c) {
    for (int k = 0; k < 3; ++k) steps_[k].Remove(c, k);
}

void Scene::StepList::Add(Component& c, int which) {
    if (c.slot_[which] >= 0) return;
    c.slot_[which] = static_cast<int>(items.size());
    items.push_back(&c);
}

void Scene::StepList::Remove(Component& c, int which) {
    int slot = c.slot_[which];
    if (slot < 0) return;
    items[static_cast<size_t>(slot)] = nullptr;  // a walk may be under way; Compact closes the hole
    c.slot_[which] = -1;
    holes = true;
}

void Scene::StepList::Compact(int which) {
    if (!holes) return;
    std::erase(items, nullptr);
    for (size_t i = 0; i < items.size(); ++i) items[i]->slot_[which] = static_cast<int>(i);
    holes = false;
}

// ---------------------------------------------------------------- the frame

template <typename F>
void Scene::ForEachSystem(F&& hook) {
    // By index: a system may be added lazily from inside another system's hook.
    for (size_t i = 0; i < systems_.size(); ++i) hook(*systems_[i]);
}

// The order of the phases is the engine's contract with the game (pieces rely on fixed steps running
// before pointer events, and on routines resuming after Update); it is written down here and only here.
void Scene::Frame(double realSeconds) {
    AdvanceClock(realSeconds);
    ReadInput();              // 1 input events
    RunFixedSteps();          // 2 pending Starts, then per step: FixedUpdate, fixed-step routines, collision
    DispatchPointerEvents();  // 3 pointer on colliders, then on the interface
    RunStarts();              // 4 pending Start steps, then Update
    RunUpdates();
    routines_.ResumeFrame();  // 5 routines waiting for a frame or for seconds
    Animate();                // 6 animators, clip events, tweens
    LateUpdateAndDraw();      // 7 LateUpdate, drawing
    DestroyPending();         //   objects destroyed this frame go
}

void Scene::AdvanceClock(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(std::min<double>(realSeconds, time_.maximumDeltaTime));
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.realtimeSinceStartup += realSeconds;
}

void Scene::ReadInput() {
    input_.BeginFrame();
    ForEachSystem([&](System& s) { s.AfterInput(); });
}

void Scene::RunFixedSteps() {
    // Whatever became active since the last frame starts before its first step of any kind.
    RunStarts();
    fixedAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    if (step <= 0) return;
    const float frameDelta = time_.deltaTime;
    // The small tolerance keeps 1/30 s frames at the steady 1, 2, 2, ... pattern despite rounding.
    while (fixedAccumulator_ + 1e-7 >= step) {
        fixedAccumulator_ -= step;
        ++time_.fixedStepCount;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        WalkStep(kFixedUpdate, &Component::FixedUpdate);
        routines_.ResumeFixedStep();
        ForEachSystem([&](System& s) { s.AfterFixedStep(); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    fixedAccumulator_ = std::max(0.0, fixedAccumulator_);
}

void Scene::DispatchPointerEvents() {
    ForEachSystem([&](System& s) { s.PointerEvents(); });
}

void Scene::RunStarts() {
    // Starts may activate further objects; those start in this same pass, before any Update.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            c->startPending_ = false;
            if (c->destroyed_ || !c->live_ || c->started_) continue;  // a later OnEnable queues it again
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RunUpdates() { WalkStep(kUpdate, &Component::Update); }

void Scene::Animate() {
    ForEachSystem([&](System& s) { s.Animate(); });
}

void Scene::LateUpdateAndDraw() {
    WalkStep(kLateUpdate, &Component::LateUpdate);
    ForEachSystem([&](System& s) { s.Draw(); });
}

void Scene::WalkStep(int which, void (Component::*step)()) {
    auto& list = steps_[which];
    // Components added during the walk were appended past `n`; their first call comes next frame.
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (c && c->started_) (c->*step)();
    }
    list.Compact(which);
}

void Scene::NotifyApplicationPause(bool paused) {
    std::vector<Component*> live;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->live_) live.push_back(c.get());
    for (Component* c : live)
        if (c->live_) c->OnApplicationPause(paused);
}

// ---------------------------------------------------------------- destruction

void Scene::DestroyPending() {
    // Destroy calls made by OnDestroy land in the queues again and are handled in the same pass.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        HierarchyChanged();
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            routines_.StopAll(c);
            if (c->live_) {
                c->live_ = false;
                Unregister(*c);
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            std::erase(pendingStarts_, c);
            IndexRemoved(*c);
            Object& owner = *c->object_;
            std::erase_if(owner.components_, [c](auto& p) { return p.get() == c; });
            owner.ForgetLookups();
        }
        std::vector<Object*> roots;
        roots.swap(destroyQueue_);
        for (Object* o : roots) FinalizeDestroy(*o);
    }
}

void Scene::FinalizeDestroy(Object& root) {
    if (!Exists(root.id())) return;
    std::vector<Object*> subtree;
    CollectSubtree(root, subtree);
    for (Object* o : subtree)
        for (auto& c : o->components_) {
            routines_.StopAll(c.get());
            if (c->live_) {
                c->live_ = false;
                Unregister(*c);
                c->OnDisable();
            }
        }
    for (Object* o : subtree)
        for (auto& c : o->components_) {
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
            c->destroyed_ = true;
            o->ForgetLookups();
        }
    for (Object* o : subtree) ForEachSystem([&](System& s) { s.OnObjectDestroyed(*o); });

    std::erase_if(pendingStarts_, [](Component* c) { return c->destroyed_; });
    std::erase_if(deferredSync_, [](Object* o) { return o->destroyPending_; });
    auto& siblings = root.transform_.Siblings();
    siblings.erase(std::find(siblings.begin(), siblings.end(), &root.transform_));
    for (Object* o : subtree) {
        for (auto& c : o->components_) IndexRemoved(*c);
        byId_.erase(o->id());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [this](auto& o) { return byId_.count(o->id()) == 0; }),
                   objects_.end());
}

}  // namespace platform

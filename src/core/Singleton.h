#pragma once
// Find-or-create base of the game's long-lived services (AudioManager, GameManager, ...). Instance finds
// the one component of type T in the scene, or makes one on a new object named "(singleton) T" when the
// scene has none. Once a T has been destroyed, every later lookup gives nullptr, so shutdown code never
// makes a fresh service. Main thread; the per-type lock is held for the lookup only.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace game {

template <typename T>
class Singleton : public platform::Component {
public:
    ~Singleton() override { applicationIsQuitting = true; }

    static T* Instance() {
        ForgetEarlierScene();
        if (applicationIsQuitting) return nullptr;
        std::lock_guard<std::mutex> hold(_lock);
        platform::Scene* scene = platform::Scene::Current();
        if (!scene) return nullptr;
        if (_instance && scene->Exists(instanceObjectId)) return _instance;

        _instance = scene->FindObjectOfType<T>();
        if (_instance && scene->FindObjectsOfType<T>().size() > 1) {
            _instance->gameObject().dontDestroyOnLoad = true;  // the first found serves from now on
        } else if (!_instance) {
            platform::Object& holder = scene->CreateObject("(singleton) " + TypeName());
            _instance = &holder.AddComponent<T>();
            holder.dontDestroyOnLoad = true;
        }
        instanceObjectId = _instance->gameObject().id();
        return _instance;
    }

    /// The class name of T without its namespace ("AudioManager").
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> full(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && full ? full.get() : typeid(T).name();
        size_t colons = name.rfind("::");
        return colons == std::string::npos ? name : name.substr(colons + 2);
    }

    static inline T* _instance = nullptr;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;

private:
    // The statics describe one run of the game, and a run has one scene; when a new scene is made (tests
    // make many in one process) the earlier run's values no longer apply.
    static void ForgetEarlierScene() {
        if (generation == platform::Scene::Generation()) return;
        generation = platform::Scene::Generation();
        _instance = nullptr;
        instanceObjectId = 0;
        applicationIsQuitting = false;
    }

    static inline unsigned long long generation = 0;
    static inline unsigned long long instanceObjectId = 0;
};

}  // namespace game

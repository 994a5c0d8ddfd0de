#pragma once
// The bystander pool: ten inactive copies of each bystander template, made at boot and placed on the
// cells a train arrives with taken.

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Object;
}

namespace game {

class MobManager : public platform::Component {
public:
    static inline MobManager* Instance = nullptr;
    static constexpr int kCopiesPerTemplate = 10;

    std::vector<std::string> preload;      ///< bystander template paths (scene)
    std::vector<platform::Object*> Lists;  ///< every copy, in creation order

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    /// Makes the copies under this object, named "<template name> 1" ... "<template name> 10".
    void Fill();
    /// A random inactive bystander, or nullptr (logged once per call) when every one is in use.
    platform::Object* DrawInactive();
};

}  // namespace game

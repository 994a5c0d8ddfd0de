#include "core/MobManager.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace game {

void MobManager::Fill() {
    for (const std::string& path : preload) {
        std::string name = path.substr(path.rfind('/') + 1);
        for (int j = 1; j <= kCopiesPerTemplate; ++j) {
            platform::Object* copy = scene().Instantiate(path, &transform());
            if (!copy) break;
            copy->name = name + " " + std::to_string(j);
            Lists.push_back(copy);
            copy->SetActive(false);
        }
    }
}

platform::Object* MobManager::DrawInactive() {
    // Drawing at random until an inactive one turns up would never end with the pool used up; draw
    // among the inactive ones instead, which gives each the same chance.
    std::vector<platform::Object*> free;
    for (platform::Object* o : Lists)
        if (!o->activeSelf()) free.push_back(o);
    if (free.empty()) {
        platform::Log::Error("bystander pool: all {} bystanders are in use; the cell stays empty",
                             Lists.size());
        return nullptr;
    }
    return free[static_cast<size_t>(scene().random().Range(0, static_cast<int>(free.size())))];
}

}  // namespace game

#pragma once
// The real game scene for benchmarks: assembled headless with an in-memory store and run on the virtual
// clock (every frame 1/30 s) until the loading screen has gone and the piece pool is full.

#include <memory>

#include "app/StageStarter.h"
#include "content/SceneAssembly.h"
#include "core/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/store/KeyValueStore.h"
#include "screens/UIManager.h"
#include "stages/StageManager.h"

namespace bench {

struct BootedGame {
    static constexpr double kFrame = 1.0 / 30.0;

    platform::KeyValueStore store = platform::KeyValueStore::InMemory();
    std::unique_ptr<platform::Scene> scene = std::make_unique<platform::Scene>(0);

    BootedGame() {
        scene->SetStore(&store);
        content::AssembleScene(*scene, platform::SdkSettings{}, 0);
    }
    static bool Booted() {
        auto* stages = game::StageManager::Instance();
        auto* ui = game::UIManager::Instance();
        return stages && stages->IsPoolComplete() && ui && ui->loadingScreen &&
               !ui->loadingScreen->activeSelf();
    }
    static bool InPlay() { return game::GameManager::Instance()->isGameplay; }
    /// Steps frames until `done` holds, for at most 100 s of game time.
    void RunUntil(bool (*done)()) {
        for (int i = 0; i < 3000 && !done(); ++i) scene->Frame(kFrame);
    }
    void RunSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) scene->Frame(kFrame);
    }
    /// Boots, starts `stage` as its button does and waits until its pieces wait in their slots.
    void PlayStage(int stage) {
        RunUntil(Booted);
        app::StageStarter::StartStage(stage);
        RunUntil(InPlay);
        RunSeconds(1.2);
    }
};

}  // namespace bench

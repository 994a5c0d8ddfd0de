// The game itself, headless: booting to the main menu, and one frame of play on a busy train.
#include <benchmark/benchmark.h>

#include <memory>

#include "BudgetCounter.h"
#include "SceneAssembly.h"
#include "app/StageStarter.h"
#include "core/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/store/KeyValueStore.h"
#include "screens/UIManager.h"
#include "stages/StageManager.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

struct Game {
    platform::KeyValueStore store = platform::KeyValueStore::InMemory();
    std::unique_ptr<platform::Scene> scene = std::make_unique<platform::Scene>(0);

    Game() {
        scene->SetStore(&store);
        content::AssembleScene(*scene, platform::SdkSettings{}, 0);
    }
    bool Booted() const {
        auto* stages = game::StageManager::Instance();
        auto* ui = game::UIManager::Instance();
        return stages && stages->IsPoolComplete() && ui && ui->loadingScreen && !ui->loadingScreen->activeSelf();
    }
    void RunUntil(bool (*done)(const Game&)) {
        for (int i = 0; i < 3000 && !done(*this); ++i) scene->Frame(kFrame);
    }
};

// The loading sequence waits 2.5 s of real time; on the virtual clock those waits cost only the frames
// that pass meanwhile, so this is the CPU the boot needs.
void BM_BootToMainMenu(benchmark::State& state) {
    bench::BudgetTimer timer;
    for (auto _ : state) {
        Game game;
        game.RunUntil([](const Game& g) { return g.Booted(); });
        benchmark::DoNotOptimize(game.Booted());
    }
    timer.Report(state);
}
BENCHMARK(BM_BootToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

// Stage 12: six pieces and bystanders on the train, the people of the waiting groups held in place.
void BM_OneFrameInPlay(benchmark::State& state) {
    Game game;
    game.RunUntil([](const Game& g) { return g.Booted(); });
    app::StageStarter::StartStage(12);
    game.RunUntil([](const Game&) { return game::GameManager::Instance()->isGameplay; });
    bench::BudgetTimer timer;
    for (auto _ : state) game.scene->Frame(kFrame);
    timer.Report(state);
}
BENCHMARK(BM_OneFrameInPlay)->Unit(benchmark::kMicrosecond);

// The stage select over the world: twenty buttons with their stars, two pages in a scroller.
void BM_OneFrameStageSelect(benchmark::State& state) {
    Game game;
    game.RunUntil([](const Game& g) { return g.Booted(); });
    game::UIManager::Instance()->UIState(game::UIManager::kStageSelect);
    game.scene->Frame(kFrame);
    bench::BudgetTimer timer;
    for (auto _ : state) game.scene->Frame(kFrame);
    timer.Report(state);
}
BENCHMARK(BM_OneFrameStageSelect)->Unit(benchmark::kMicrosecond);

}  // namespace

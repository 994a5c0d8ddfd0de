// The game itself, headless: booting to the main menu, and one frame of play on a busy train.
#include <benchmark/benchmark.h>

#include "BootedGame.h"
#include "BudgetCounter.h"

namespace {

using Game = bench::BootedGame;

// The loading sequence waits 2.5 s of real time; on the virtual clock those waits cost only the frames
// that pass meanwhile, so this is the CPU the boot needs.
void BM_BootToMainMenu(benchmark::State& state) {
    bench::BudgetTimer timer;
    for (auto _ : state) {
        Game game;
        game.RunUntil(Game::Booted);
        benchmark::DoNotOptimize(Game::Booted());
    }
    timer.Report(state);
}
BENCHMARK(BM_BootToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

// Stage 12: six pieces and bystanders on the train, the people of the waiting groups held in place.
void BM_OneFrameInPlay(benchmark::State& state) {
    Game game;
    game.RunUntil(Game::Booted);
    app::StageStarter::StartStage(12);
    game.RunUntil(Game::InPlay);
    bench::BudgetTimer timer;
    for (auto _ : state) game.scene->Frame(Game::kFrame);
    timer.Report(state);
}
BENCHMARK(BM_OneFrameInPlay)->Unit(benchmark::kMicrosecond);

// The stage select over the world: a button per shipped stage with its stars, ten to a page.
void BM_OneFrameStageSelect(benchmark::State& state) {
    Game game;
    game.RunUntil(Game::Booted);
    game::UIManager::Instance()->UIState(game::UIManager::kStageSelect);
    game.scene->Frame(Game::kFrame);
    bench::BudgetTimer timer;
    for (auto _ : state) game.scene->Frame(Game::kFrame);
    timer.Report(state);
}
BENCHMARK(BM_OneFrameStageSelect)->Unit(benchmark::kMicrosecond);

}  // namespace

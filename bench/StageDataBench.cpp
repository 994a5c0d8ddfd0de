// Reading and checking the five stage files, as the stage data holder does once at start-up.
#include <benchmark/benchmark.h>

#include "BudgetCounter.h"
#include "platform/scene/Scene.h"
#include "stages/Json.h"

namespace {

void BM_ParseFiveStageFiles(benchmark::State& state) {
    platform::Scene scene;
    bench::BudgetTimer timer;
    for (auto _ : state) {
        // A fresh holder each time: the holder reads its files only once.
        auto& data = scene.CreateObject("data").AddComponent<game::Json>();
        data.Start();
        benchmark::DoNotOptimize(data.stageRushHour.size());
        state.PauseTiming();
        scene.Destroy(data.gameObject());
        scene.Frame(1.0 / 30);
        state.ResumeTiming();
    }
    timer.Report(state);
}
BENCHMARK(BM_ParseFiveStageFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

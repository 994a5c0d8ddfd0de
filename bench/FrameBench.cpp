// One frame of the engine loop with 1,000 objects of two per-frame components each.
#include <benchmark/benchmark.h>

#include "BudgetCounter.h"
#include "platform/scene/Scene.h"

namespace {

// Turns 90 degrees a second, so 3 degrees per 1/30 s frame, and writes a new local rotation each
// time.
struct Spinner : platform::Component {
    float angle = 0;
    void Update() override {
        angle += 90 * time().deltaTime;
        transform().SetLocalEulerAngles({0, angle, 0});
    }
};

struct Drifter : platform::Component {
    void FixedUpdate() override { transform().Translate({0.01f, 0, 0}); }
    void LateUpdate() override {
        // Keeps x bounded however long the benchmark runs: at 0.01 a fixed step, going from -10
        // back past 10 takes about 2,000 steps.
        if (transform().position().x > 10) transform().SetPosition({-10, 0, 0});
    }
};

void BM_FrameWith1000Objects(benchmark::State& state) {
    platform::Scene scene;
    for (int i = 0; i < 1000; ++i) {
        auto& o = scene.CreateObject("o" + std::to_string(i));
        o.AddComponent<Spinner>();
        o.AddComponent<Drifter>();
    }
    // One untimed frame, so that work done only on a scene's first frame stays out of the figure.
    scene.Frame(bench::kFrameBudgetSeconds);
    bench::BudgetTimer timer;
    for (auto _ : state) scene.Frame(bench::kFrameBudgetSeconds);
    timer.Report(state);
}
BENCHMARK(BM_FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

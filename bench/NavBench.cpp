// Navigation costs against the 33.3 ms frame: a crowd of 40 people walking (with avoidance, through
// the door openings) for one frame; switching one seat obstacle on or off and rebuilding its tiles
// within the frame; building the station's mesh at boot.
#include <benchmark/benchmark.h>

#include <string>

#include "BudgetCounter.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavWalkable.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace {

using platform::NavAgent;
using platform::Vec3;

// Walks between a spot on the platform and a seat in the train for as long as the benchmark runs.
struct Shuttle : platform::Component {
    Vec3 ends[2];
    int next = 1;
    void Update() override {
        auto* agent = gameObject().GetComponent<NavAgent>();
        if (agent->pathPending() || agent->remainingDistance() > 0.05f) return;
        agent->SetDestination(ends[next]);
        next = 1 - next;
    }
};

// The station of the navigation tests: a 20 x 12 platform and a 16 x 6 train floor joined by two doors.
void AddStation(platform::Scene& scene) {
    auto floor = [&](Vec3 center, Vec3 size) {
        auto& o = scene.CreateObject("Floor");
        o.transform().SetPosition(center);
        o.AddComponent<platform::NavWalkable>().size = size;
    };
    floor({0, -0.1f, -6}, {20, 0.2f, 12});
    floor({0, -0.1f, 4}, {16, 0.2f, 6});
    floor({-4, -0.1f, 0.5f}, {1.6f, 0.2f, 1.2f});
    floor({4, -0.1f, 0.5f}, {1.6f, 0.2f, 1.2f});
}

Vec3 Seat(int column, int row) {
    return {-7.2f + 1.6f * static_cast<float>(column), 0, 2.0f + 2.0f * static_cast<float>(row)};
}

void BM_CrowdOf40AgentsOneFrame(benchmark::State& state) {
    platform::Scene scene;
    auto& world = scene.AddSystem<platform::NavWorld>(scene);
    AddStation(scene);
    for (int i = 0; i < 40; ++i) {
        auto& o = scene.CreateObject("Person" + std::to_string(i));
        Vec3 home{-9.0f + 2.0f * static_cast<float>(i % 10), 0, -11.0f + 2.0f * static_cast<float>(i / 10)};
        o.transform().SetPosition(home);
        auto& agent = o.AddComponent<NavAgent>();
        agent.SetSpeed(9.1f);
        agent.SetAcceleration(130);
        auto& shuttle = o.AddComponent<Shuttle>();
        shuttle.ends[0] = home;
        shuttle.ends[1] = Seat(i % 10, (i / 10) % 3);
    }
    world.Build();
    for (int i = 0; i < 60; ++i) scene.Frame(bench::kFrameBudgetSeconds);  // everyone under way
    bench::BudgetTimer timer;
    for (auto _ : state) scene.Frame(bench::kFrameBudgetSeconds);
    timer.Report(state);
    int walking = 0;
    for (auto* agent : scene.FindObjectsOfType<NavAgent>())
        walking += agent->velocity().SqrLength() > 0 ? 1 : 0;
    state.counters["agents"] = world.agentsOnMesh();
    state.counters["walking"] = walking;
}
BENCHMARK(BM_CrowdOf40AgentsOneFrame)->Unit(benchmark::kMicrosecond);

void BM_SwitchOneObstacle(benchmark::State& state) {
    platform::Scene scene;
    auto& world = scene.AddSystem<platform::NavWorld>(scene);
    AddStation(scene);
    auto& cell = scene.CreateObject("Grid15");
    cell.transform().SetPosition(Seat(4, 1) + Vec3{0, 0.5f, 0});
    auto& obstacle = cell.AddComponent<platform::NavObstacle>();
    obstacle.size = {1.2f, 1, 1.6f};
    world.Build();
    scene.Frame(bench::kFrameBudgetSeconds);
    bench::BudgetTimer timer;
    for (auto _ : state) {
        obstacle.SetEnabled(!obstacle.enabled());
        scene.Frame(bench::kFrameBudgetSeconds);
    }
    timer.Report(state);
    state.counters["tiles"] = world.tileCount();
}
BENCHMARK(BM_SwitchOneObstacle)->Unit(benchmark::kMicrosecond);

void BM_BuildStationMesh(benchmark::State& state) {
    platform::Scene scene;
    auto& world = scene.AddSystem<platform::NavWorld>(scene);
    AddStation(scene);
    bench::BudgetTimer timer;
    for (auto _ : state) benchmark::DoNotOptimize(world.Build());
    timer.Report(state);
}
BENCHMARK(BM_BuildStationMesh)->Unit(benchmark::kMillisecond);

}  // namespace

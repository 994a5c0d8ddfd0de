// Collision costs at the game's scale: 300 colliders laid out like a stage (30 cells on the train
// floor, two floors, 90 people and bystanders with trigger capsules, 20 piece boxes, the rest train
// walls and platform props), measured as fractions of the frame budget.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BudgetCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace {

using platform::Object;
using platform::PhysicsWorld;
using platform::Vec3;

constexpr int kColliders = 300;
constexpr int kPeopleLayer = 9;
constexpr int kCellLayer = 8;

struct Stage {
    platform::Scene scene;
    std::vector<Object*> people;  // trigger capsules, the first 60 walk
    std::vector<Vec3> cells;

    Stage() {
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 10; ++col) {
                Vec3 at{-7.2f + 1.6f * col, 0, 10 + 2.0f * row};
                AddBox("cell", at, {1.4f, 0.2f, 1.8f}, kCellLayer).tag = "Grid";
                cells.push_back(at);
            }
        AddBox("platform floor", {0, -0.2f, 0}, {40, 0.2f, 16}, 0);
        AddBox("train floor", {0, -0.2f, 12}, {40, 0.2f, 8}, 0);
        // People spaced like the seats, 1.6 along x and 2 along z: on the platform and in the train.
        for (int i = 0; i < 90; ++i) {
            Vec3 at{-16.0f + 1.6f * (i % 20), 1, -6.0f + 2.0f * (i / 20) + (i >= 60 ? 10.0f : 0.0f)};
            Object& o = Add("person", at, kPeopleLayer);
            o.AddComponent<platform::CapsuleCollider>().SetTrigger(true);
            people.push_back(&o);
        }
        for (int i = 0; i < 20; ++i) AddBox("piece", {-15.0f + 1.5f * i, 1, -2}, {3, 2, 4}, kPeopleLayer);
        const int props = kColliders - PhysicsWorld::Of(scene).colliderCount();
        for (int i = 0; i < props; ++i)
            AddBox("prop", {-19.0f + 0.25f * i, 1.5f, (i % 2) ? 7.5f : 16.5f}, {0.2f, 3, 0.2f}, kPeopleLayer);
    }
    Object& Add(const char* name, Vec3 at, int layer) {
        Object& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        o.layer = layer;
        return o;
    }
    Object& AddBox(const char* name, Vec3 at, Vec3 size, int layer) {
        Object& o = Add(name, at, layer);
        o.AddComponent<platform::BoxCollider>().SetSize(size);
        return o;
    }
};

// Six ghosts of a held piece, each with its two casts of a frame: cells first, then layer 9 only.
void BM_SixGhostsTwoSphereCastsEach(benchmark::State& state) {
    Stage stage;
    PhysicsWorld& world = PhysicsWorld::Of(stage.scene);
    const Vec3 down = Vec3{0, -std::sin(1.2217f), std::cos(1.2217f)};  // the camera's ray, pitched 70 degrees
    int hits = 0;
    bench::BudgetTimer timer;
    for (auto _ : state) {
        for (int g = 0; g < 6; ++g) {
            Vec3 ghost = stage.cells[static_cast<size_t>(g * 3)] + Vec3{0, 3, -1};
            hits += world.SphereCast(ghost, 0.25f, down, 100, -513).has_value();
            hits += world.SphereCast(ghost, 0.25f, down, 100, 1 << kPeopleLayer).has_value();
        }
    }
    timer.Report(state);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_SixGhostsTwoSphereCastsEach)->Unit(benchmark::kMicrosecond);

// One fixed step's collision work while 60 people walk among the others: sync what moved, then the
// contact pass.
void BM_FixedStepSyncAndContacts60Moving(benchmark::State& state) {
    Stage stage;
    PhysicsWorld& world = PhysicsWorld::Of(stage.scene);
    world.AfterFixedStep();
    float t = 0;
    bench::BudgetTimer timer;
    for (auto _ : state) {
        t += 0.02f;
        for (int i = 0; i < 60; ++i) {
            Object& p = *stage.people[static_cast<size_t>(i)];
            Vec3 at = p.transform().position();
            p.transform().SetPosition(
                {at.x + 0.1f * std::sin(t + i), at.y, at.z + 0.1f * std::cos(t * 0.7f + i)});
        }
        world.AfterFixedStep();
    }
    timer.Report(state);
}
BENCHMARK(BM_FixedStepSyncAndContacts60Moving)->Unit(benchmark::kMicrosecond);

}  // namespace

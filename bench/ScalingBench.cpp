// How the game's cost on top of its crowd grows with the number of people walking. Stage 1's first
// train waits on the platform while N more people, taken from the idle copies of the piece pool, cross
// the platform from one side to the other and back: the game's whole frame (their triggers, animators,
// the interface, the crowd) against, in the same loop, a bare DetourCrowd of the same agents on the
// world's own mesh, steered as the game steers them. Counters as in GoalFrameBench: `frame_budget` and
// `crowd_budget` as fractions of the 33.3 ms frame, `frame_per_crowd` their ratio, `walkers` on average.
//
// A run lasts while at least half of the N still walk (three quarters of a crossing); then the game is
// booted afresh (not timed). With N = 0 the bare crowd moves nobody and the ratio is the game's fixed
// cost over the waiting people's crowd slots.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BareCrowd.h"
#include "BootedGame.h"
#include "BudgetCounter.h"
#include "pieces/Drags.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavWorld.h"
#include "stages/StageManager.h"

namespace {

using bench::BareCrowd;
using bench::BootedGame;
using platform::NavAgent;
using platform::Vec3;

constexpr int kStage = 1;
// The platform between the waiting slots and the far wall: walkers cross it along x.
constexpr float kFromX = -9.0f, kToX = 9.0f;
constexpr float kNearZ = -17.0f, kRowStep = 1.2f;

struct CrossingScene {
    BootedGame game;
    std::vector<NavAgent*> walkers;

    // Idle pool copies are switched on beside the platform and their people sent across it, alternately
    // from the left and from the right, in rows, until `count` people walk.
    bool Stage(int count) {
        game.PlayStage(kStage);
        auto* stages = game::StageManager::Instance();
        int row = 0;
        for (auto& [tag, copies] : stages->pieceDict) {
            for (platform::Object* piece : copies) {
                if (static_cast<int>(walkers.size()) >= count) return true;
                if (piece->activeSelf()) continue;
                const bool fromLeft = row % 2 == 0;
                const float z = kNearZ - kRowStep * static_cast<float>(row / 2 % 8);
                piece->transform().SetPosition({fromLeft ? kFromX : kToX, 0, z});
                piece->SetActive(true);
                ++row;
                auto* drags = piece->GetComponent<game::Drags>();
                if (!drags) continue;
                for (platform::Object* person : drags->child) {
                    auto* agent = person->GetComponent<NavAgent>();
                    if (!agent || static_cast<int>(walkers.size()) >= count) continue;
                    agent->SetEnabled(true);
                    Vec3 at = person->transform().position();
                    if (agent->SetDestination({fromLeft ? kToX : kFromX, at.y, at.z}))
                        walkers.push_back(agent);
                }
            }
        }
        return static_cast<int>(walkers.size()) >= count;
    }

    int Walking() const {
        int n = 0;
        for (const NavAgent* a : walkers) n += bench::Walking(*a) ? 1 : 0;
        return n;
    }
};

void BM_CrowdScalingBesideBareCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double frameCpu = 0, crowdCpu = 0;
    long frames = 0, walking = 0, runs = 0;
    std::unique_ptr<CrossingScene> scene;
    std::unique_ptr<BareCrowd> bare;
    bool runOver = true;
    for (auto _ : state) {
        if (runOver) {
            state.PauseTiming();
            bare.reset();
            scene.reset();
            scene = std::make_unique<CrossingScene>();
            if (!scene->Stage(count)) {
                state.SkipWithError("the piece pool has too few idle people");
                break;
            }
            // One frame for the paths to be planned, so both crowds start from walkers under way.
            scene->game.scene->Frame(BootedGame::kFrame);
            auto* world = scene->game.scene->GetSystem<platform::NavWorld>();
            bare = std::make_unique<BareCrowd>(*world, bench::PeopleOnTheMesh(*scene->game.scene),
                                               BareCrowd::Steering::AsTheGame);
            ++runs;
            runOver = false;
            state.ResumeTiming();
        }
        double t0 = bench::ProcessCpuSeconds();
        scene->game.scene->Frame(BootedGame::kFrame);
        double t1 = bench::ProcessCpuSeconds();
        bare->Update(static_cast<float>(BootedGame::kFrame));
        double t2 = bench::ProcessCpuSeconds();
        frameCpu += t1 - t0;
        crowdCpu += t2 - t1;
        ++frames;
        const int now = scene->Walking();
        walking += now;
        runOver = count > 0 && now * 2 < count;
    }
    bare.reset();
    scene.reset();
    if (frames == 0) return;
    const double n = static_cast<double>(frames);
    state.counters["frame_budget"] = frameCpu / n / bench::kFrameBudgetSeconds;
    state.counters["crowd_budget"] = crowdCpu / n / bench::kFrameBudgetSeconds;
    state.counters["frame_per_crowd"] = crowdCpu > 0 ? frameCpu / crowdCpu : 0;
    state.counters["walkers"] = static_cast<double>(walking) / n;
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_CrowdScalingBesideBareCrowd)
    ->ArgName("walkers")
    ->Arg(0)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(240);

}  // namespace

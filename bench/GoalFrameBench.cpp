// The busiest frame of play: a piece held by the pointer, its ghosts casting for cells, while the people
// of every other piece of the train walk to their seats. Beside it, in the same loop, the bare
// DetourCrowd update of the same people on the same mesh: what moving them costs with nothing of the
// game around it. Both are CPU time per frame as fractions of the 33.3 ms budget, and their ratio.
//
// The busiest first train (the stage counter says which): every piece but one is seated at once by the
// solver's placement, then the one left (the largest that still leaves 15 people walking) is pressed with the
// real pointer and swung over the train. A run lasts while at least 15 people walk; then the game is booted
// afresh for the next run (not timed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "BareCrowd.h"
#include "BootedGame.h"
#include "BudgetCounter.h"
#include "core/MouseStatus.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/PieceFootprints.h"
#include "pieces/PlacementSolver.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "stages/Json.h"

namespace {

using bench::BareCrowd;
using bench::BootedGame;
using bench::PeopleOnTheMesh;
using bench::Walking;
using platform::NavAgent;
using platform::Vec2;
using platform::Vec3;

constexpr int kMinWalkers = 15;

// The stage whose first train holds the most people (rush-hour stages draw theirs at random): the
// busiest frame the stage files can stage, whatever they hold. Counted once, on a game booted for it.
int BusiestStage() {
    static const int stage = [] {
        BootedGame game;
        game.RunUntil(BootedGame::Booted);
        const game::Json& data = *game::Json::Instance;
        int best = 0, bestPeople = -1;
        for (size_t k = 0; k < data.stageDoor1.size() && k < data.stageMain.size(); ++k) {
            if (data.stageMain[k].rushHour != 0) continue;
            const game::StageDoor1& train = data.stageDoor1[k];
            int people = 0;
            for (int i = 0; i < train.LimitPlace && i < static_cast<int>(train.piece.size()); ++i)
                if (game::PieceFootprints::IsVariant(train.piece[static_cast<size_t>(i)]))
                    people += game::PieceFootprints::People(train.piece[static_cast<size_t>(i)]);
            if (people > bestPeople) best = static_cast<int>(k) + 1, bestPeople = people;
        }
        return best;
    }();
    return stage;
}

// One boot of the game, played up to the goal's frame.
struct GoalScene {
    BootedGame game;
    game::Drags* held = nullptr;
    Vec2 pointer{};  // where the press was
    Vec2 aim{};      // over the middle of the train
    int frame = 0;

    // False when the stage's first train cannot be staged as the goal's frame wants.
    bool Stage(int stage) {
        game.PlayStage(stage);
        game::Json* data = game::Json::Instance;
        auto* stages = game::StageManager::Instance();
        std::vector<int> variants(data->piece.begin(), data->piece.begin() + data->limitPlace);
        auto free = game::PlacementSolver::FreeSeats(data->isPlaced1, data->isPlaced2, data->isPlaced3);
        auto placement = game::PlacementSolver(variants, free).FindPlacement();
        if (!placement) return false;
        std::vector<game::Drags*> pieces;
        int people = 0;
        for (size_t k = 0; k < variants.size(); ++k) {
            pieces.push_back(stages->pieceList[k]->GetComponent<game::Drags>());
            people += static_cast<int>(pieces.back()->child.size());
        }
        // The largest piece that still leaves enough people walking is the one held.
        size_t hold = pieces.size();
        for (size_t k = 0; k < pieces.size(); ++k) {
            int rest = people - static_cast<int>(pieces[k]->child.size());
            if (rest >= kMinWalkers &&
                (hold == pieces.size() || pieces[k]->child.size() > pieces[hold]->child.size()))
                hold = k;
        }
        if (hold == pieces.size()) return false;
        auto& record = *game::MouseStatus::Instance;
        auto& gm = *game::GameManager::Instance();
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (k == hold) continue;
            record.whereToDropTemp.clear();
            for (int seat : (*placement)[k])
                record.whereToDropTemp.push_back(gm.gridDrops[static_cast<size_t>(seat - 1)]);
            pieces[k]->Up();
            if (!pieces[k]->isPlaced) return false;
        }
        held = pieces[hold];
        return Press();
    }

    // A press on the held piece's box where the main camera shows it, as a finger does.
    bool Press() {
        platform::Camera* cam = platform::Camera::main(*game.scene);
        if (!cam || !held->col) return false;
        Vec3 at = cam->WorldToScreenPoint(held->transform().TransformPoint(held->col->center()));
        platform::Input& input = game.scene->input();
        input.InjectMouseMove({at.x, at.y});
        game.scene->Frame(BootedGame::kFrame);
        input.InjectMouseButton(0, true);
        game.scene->Frame(BootedGame::kFrame);
        game.scene->Frame(BootedGame::kFrame);  // the press, then the first drag step
        game::Drops* middle = game::GameManager::Instance()->gridDrops[14];
        Vec3 over = cam->WorldToScreenPoint(middle->transform().position());
        aim = {over.x, over.y};
        pointer = {at.x, at.y};
        return held->isActive;
    }

    // The pointer glides towards the middle of the train and circles there, so the ghosts keep casting.
    void MovePointer() {
        ++frame;
        float t = std::min(1.0f, static_cast<float>(frame) / 15.0f);
        Vec2 to = pointer + (aim - pointer) * t;
        float angle = static_cast<float>(frame) * 0.4f;
        game.scene->input().InjectMouseMove({to.x + 12 * std::cos(angle), to.y + 12 * std::sin(angle)});
    }

    int Walkers() {
        int n = 0;
        for (NavAgent* a : PeopleOnTheMesh(*game.scene)) n += Walking(*a) ? 1 : 0;
        return n;
    }
};

void BM_GoalFrameBesideBareCrowd(benchmark::State& state) {
    const int stage = BusiestStage();  // on a game of its own, before the one timed is booted
    double frameCpu = 0, crowdCpu = 0, everyoneCpu = 0;
    long frames = 0, walkers = 0, agents = 0, runs = 0;
    std::unique_ptr<GoalScene> goal;
    std::unique_ptr<BareCrowd> bare, everyone;
    bool runOver = true;
    for (auto _ : state) {
        if (runOver) {
            state.PauseTiming();
            goal.reset();
            bare.reset();
            everyone.reset();
            goal = std::make_unique<GoalScene>();
            if (!goal->Stage(stage)) {
                state.SkipWithError("the busiest first train could not be staged");
                break;
            }
            auto* world = goal->game.scene->GetSystem<platform::NavWorld>();
            auto people = PeopleOnTheMesh(*goal->game.scene);
            bare = std::make_unique<BareCrowd>(*world, people, BareCrowd::Steering::AsTheGame);
            everyone = std::make_unique<BareCrowd>(*world, people, BareCrowd::Steering::Everyone);
            ++runs;
            runOver = false;
            state.ResumeTiming();
        }
        goal->MovePointer();
        double t0 = bench::ProcessCpuSeconds();
        goal->game.scene->Frame(BootedGame::kFrame);
        double t1 = bench::ProcessCpuSeconds();
        // The two bare crowds take turns at going first, so neither always finds the mesh in the cache.
        BareCrowd* first = frames % 2 ? everyone.get() : bare.get();
        BareCrowd* second = first == bare.get() ? everyone.get() : bare.get();
        first->Update(static_cast<float>(BootedGame::kFrame));
        double t2 = bench::ProcessCpuSeconds();
        second->Update(static_cast<float>(BootedGame::kFrame));
        double t3 = bench::ProcessCpuSeconds();
        frameCpu += t1 - t0;
        (first == bare.get() ? crowdCpu : everyoneCpu) += t2 - t1;
        (second == bare.get() ? crowdCpu : everyoneCpu) += t3 - t2;
        ++frames;
        int walking = goal->Walkers();
        walkers += walking;
        agents += bare->agents();
        runOver = walking < kMinWalkers || !goal->held->isActive;
    }
    everyone.reset();
    bare.reset();
    goal.reset();
    if (frames == 0) return;
    const double n = static_cast<double>(frames);
    state.counters["frame_budget"] = frameCpu / n / bench::kFrameBudgetSeconds;
    state.counters["crowd_budget"] = crowdCpu / n / bench::kFrameBudgetSeconds;
    state.counters["frame_per_crowd"] = crowdCpu > 0 ? frameCpu / crowdCpu : 0;
    // Against a crowd that steers standing people too: the figure this benchmark used to report.
    state.counters["frame_per_crowd_all_steered"] = everyoneCpu > 0 ? frameCpu / everyoneCpu : 0;
    state.counters["walkers"] = static_cast<double>(walkers) / n;
    state.counters["agents"] = static_cast<double>(agents) / n;
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["stage"] = stage;
}
BENCHMARK(BM_GoalFrameBesideBareCrowd)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

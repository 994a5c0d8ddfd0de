// The hint button's search, which runs inside one frame: over every shipped train from its start, and
// over many states a player can reach from there (good and bad drops, take-backs). Besides the time per
// iteration, each run reports the slowest single answer it met (worst_ms, to hold under 5 ms), the most
// search nodes one answer visited, and how many answers hit the search bound (out_of_budget, to stay 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "BudgetCounter.h"
#include "pieces/HintFinder.h"
#include "support/HintStates.h"

namespace {

using testing_support::HintState;

const std::vector<HintState>& Starts() {
    static const std::vector<HintState> starts = testing_support::ShippedTrainStarts();
    return starts;
}

const std::vector<HintState>& Reachable() {
    static const std::vector<HintState> states = [] {
        std::mt19937 random(20261225);
        std::vector<HintState> all;
        for (const HintState& start : Starts())
            for (HintState& s : testing_support::SampledStates(start, 400, random))
                all.push_back(std::move(s));
        return all;
    }();
    return states;
}

/// Answers every state once per iteration; the slowest answer of each state is its best of all runs,
/// so one descheduled run does not pass for a slow search.
void AnswerAll(benchmark::State& state, const std::vector<HintState>& states) {
    std::vector<double> best(states.size(), 1e9);
    long long maxNodes = 0;
    int outOfBudget = 0;
    const game::HintFinder finder;
    bench::BudgetTimer timer;
    for (auto _ : state) {
        outOfBudget = 0;
        for (size_t i = 0; i < states.size(); ++i) {
            const HintState& s = states[i];
            auto t0 = std::chrono::steady_clock::now();
            game::HintFinder::Answer a = finder.Find(s.free, s.waiting, s.seated);
            auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(a);
            best[i] = std::min(best[i], std::chrono::duration<double, std::milli>(t1 - t0).count());
            maxNodes = std::max(maxNodes, a.nodes);
            outOfBudget += a.kind == game::HintFinder::Answer::Kind::OutOfBudget;
        }
    }
    timer.Report(state);
    state.counters["states"] = static_cast<double>(states.size());
    state.counters["worst_ms"] = states.empty() ? 0 : *std::max_element(best.begin(), best.end());
    state.counters["max_nodes"] = static_cast<double>(maxNodes);
    state.counters["out_of_budget"] = outOfBudget;
}

void BM_HintFromEveryTrainStart(benchmark::State& state) { AnswerAll(state, Starts()); }
BENCHMARK(BM_HintFromEveryTrainStart)->Unit(benchmark::kMillisecond);

void BM_HintFromSampledReachableStates(benchmark::State& state) { AnswerAll(state, Reachable()); }
BENCHMARK(BM_HintFromSampledReachableStates)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The one state that took the most search nodes, answered again and again: one hint press at worst.
void BM_HintWorstReachableState(benchmark::State& state) {
    const game::HintFinder finder;
    const HintState* worst = nullptr;
    long long most = -1;
    for (const HintState& s : Reachable()) {
        long long nodes = finder.Find(s.free, s.waiting, s.seated).nodes;
        if (nodes > most) most = nodes, worst = &s;
    }
    if (!worst) return;
    bench::BudgetTimer timer;
    for (auto _ : state) benchmark::DoNotOptimize(finder.Find(worst->free, worst->waiting, worst->seated));
    timer.Report(state);
    state.counters["nodes"] = static_cast<double>(most);
    state.SetLabel(worst->train);
}
BENCHMARK(BM_HintWorstReachableState)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

/// No train holds this, but it shows what the bound costs: ten rows of three on a floor of three rows
/// of ten cannot all be seated, and the search gives up at its bound instead of trying every order.
void BM_HintSearchRunsToItsBound(benchmark::State& state) {
    std::vector<game::HintFinder::Waiting> waiting;
    for (int k = 0; k < 10; ++k) waiting.push_back({k, 4});
    const game::HintFinder finder;
    game::HintFinder::Answer a;
    bench::BudgetTimer timer;
    for (auto _ : state)
        benchmark::DoNotOptimize(a = finder.Find(game::PlacementSolver::kAllSeats, waiting, {}));
    timer.Report(state);
    state.counters["nodes"] = static_cast<double>(a.nodes);
    state.counters["out_of_budget"] = a.kind == game::HintFinder::Answer::Kind::OutOfBudget;
}
BENCHMARK(BM_HintSearchRunsToItsBound)->Unit(benchmark::kMillisecond);

}  // namespace

#include "BootedGame.h"
#include "screens/UIHint.h"

namespace {

/// A hint press as the game answers it, in the booted scene: the search above, then the planner's
/// ranking of the seatings over the navigation's own paths. Each stage's first train at its start (the
/// most groups waiting, the most seatings to weigh); worst_ms is the slowest stage's best time.
void BM_HintPressInTheBootedGame(benchmark::State& state) {
    bench::BootedGame game;
    game.RunUntil(bench::BootedGame::Booted);
    std::vector<double> best;
    std::string slowest;
    for (int stage = 1; stage <= 20; ++stage) {
        app::StageStarter::StartStage(stage);
        game.RunUntil(bench::BootedGame::InPlay);
        game.RunSeconds(1.2);
        double fastest = 1e9;
        for (int run = 0; run < 3; ++run) {
            auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(game::UIHint::Instance->Ask());
            auto t1 = std::chrono::steady_clock::now();
            fastest = std::min(fastest, std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        if (best.empty() || fastest > *std::max_element(best.begin(), best.end()))
            slowest = "stage " + std::to_string(stage);
        best.push_back(fastest);
    }
    bench::BudgetTimer timer;
    for (auto _ : state) benchmark::DoNotOptimize(game::UIHint::Instance->Ask());
    timer.Report(state);
    state.counters["worst_ms"] = *std::max_element(best.begin(), best.end());
    state.SetLabel("last: stage 20; slowest: " + slowest);
}
BENCHMARK(BM_HintPressInTheBootedGame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

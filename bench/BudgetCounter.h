#pragma once
// Reports a benchmark's time per iteration as a fraction of the 33.3 ms frame budget of 30 fps, so
// every figure reads the same way ("budget_fraction=0.004" is 0.4 % of a frame). Start the timer just
// before the benchmark loop and report just after it.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

constexpr double kFrameBudgetSeconds = 1.0 / 30.0;

class BudgetTimer {
public:
    BudgetTimer() : start_(std::chrono::steady_clock::now()) {}
    void Report(benchmark::State& state) const {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        double perIteration = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
        state.counters["budget_fraction"] = perIteration / kFrameBudgetSeconds;
    }

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace bench

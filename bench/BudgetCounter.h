#pragma once
// Reports a benchmark's time per iteration as a fraction of the 33.3 ms frame budget of 30 fps, so
// every figure reads the same way ("budget_fraction=0.004" is 0.4 % of a frame). The time is the
// process's CPU time, every thread counted, so work handed to a worker thread is not hidden and a busy
// machine does not inflate the figure. Start the timer just before the benchmark loop and report just
// after it.

#include <benchmark/benchmark.h>

#include <ctime>

namespace bench {

constexpr double kFrameBudgetSeconds = 1.0 / 30.0;

/// CPU seconds used by every thread of this process so far.
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class BudgetTimer {
public:
    BudgetTimer() : start_(ProcessCpuSeconds()) {}
    void Report(benchmark::State& state) const {
        double seconds = ProcessCpuSeconds() - start_;
        double perIteration = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
        state.counters["budget_fraction"] = perIteration / kFrameBudgetSeconds;
    }

private:
    double start_;
};

}  // namespace bench

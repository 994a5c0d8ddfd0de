// The frame loop's share of a promotion fetch: the longest single WebRequest::Poll, the call a timed
// routine makes once a frame, over one fetch from a TLS server on loopback. With the system's CAs the
// handshake reads and parses the system's whole CA bundle; `worst_poll_ms` shows whether that lands on
// the calling (main) thread. Arg 0: the system's CAs (the shipped settings); arg 1: our own CA file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "BudgetCounter.h"
#include "platform/net/TestCertificate.h"
#include "platform/net/TlsResponder.h"
#include "platform/net/WebRequest.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_FetchWorstPoll(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("boarding-netbench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const net_testing::Certificate certificate = net_testing::MakeCertificate(folder, "loopback");
    net_testing::TlsResponder responder(certificate);
    const bool systemCas = state.range(0) == 0;
    double worstMs = 0;
    for (auto _ : state) {
        double pollSeconds = 0;
        platform::WebRequest request(responder.Address("/crosspromotion/serve_ads_video.php?pkg=b&plt=1"),
                                     {.caFile = systemCas ? "" : certificate.cert.string()});
        for (;;) {
            const auto start = Clock::now();
            const bool done = request.Poll();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            pollSeconds += seconds;
            worstMs = std::max(worstMs, seconds * 1000);
            if (done) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the rest of a frame
        }
        state.SetIterationTime(pollSeconds);
    }
    state.counters["worst_poll_ms"] = worstMs;
    state.counters["worst_poll_budget"] = worstMs / 1000 / bench::kFrameBudgetSeconds;
    fs::remove_all(folder);
}
BENCHMARK(BM_FetchWorstPoll)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

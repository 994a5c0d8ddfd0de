// promo-server --catalog FILE --cert FILE --key FILE [--port N] [--videos DIR] [--bind ADDRESS]
//
// Serves the game's cross-promotion app list and videos over HTTPS. Listens on loopback (127.0.0.1)
// and port 8443 unless told otherwise; --port 0 picks a free port. Once listening it prints one line,
// "listening on https://ADDRESS:PORT", on stdout. SIGINT or SIGTERM stops it.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "PromoServer.h"

namespace {

std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }

const char* kUsage =
    "usage: promo-server --catalog FILE --cert FILE --key FILE [--port N] [--videos DIR] [--bind ADDRESS]\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "promo-server: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

bool ParsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::stoi(text);
    return port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
    promo::ServerOptions options;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= args.size()) return Usage(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--catalog")
            options.catalog = v;
        else if (a == "--cert")
            options.cert = v;
        else if (a == "--key")
            options.key = v;
        else if (a == "--videos")
            options.videos = v;
        else if (a == "--bind")
            options.bind = v;
        else if (a == "--port") {
            if (!ParsePort(v, options.port)) return Usage("--port wants a number from 0 to 65535");
        } else
            return Usage("unknown option " + a);
    }
    if (options.catalog.empty() || options.cert.empty() || options.key.empty())
        return Usage("--catalog, --cert and --key are required");

    promo::Catalog catalog;
    std::string error;
    if (!catalog.Load(options.catalog, error)) {
        std::fprintf(stderr, "promo-server: %s\n", error.c_str());
        return 1;
    }
    promo::PromoServer server(std::move(catalog), options);
    if (!server.Bind(error)) {
        std::fprintf(stderr, "promo-server: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    std::thread watcher([&] {
        while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
    });
    std::printf("listening on https://%s:%d\n", options.bind.c_str(), server.port());
    std::fflush(stdout);
    server.Serve();
    stopRequested = true;
    watcher.join();
    return 0;
}

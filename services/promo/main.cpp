// promo-server --catalog FILE --cert FILE --key FILE [--port N] [--videos DIR] [--bind ADDRESS]
// promo-server --catalog FILE --write-site DIR --origin URL --package ID [--platform N] [--videos DIR]
//
// The second form writes the same answers as a static folder for a CDN or nginx (StaticSite.h) and
// exits. The first serves the game's cross-promotion app list and videos over HTTPS. Listens on loopback
// (127.0.0.1) and port 8443 unless told otherwise; --port 0 picks a free port. Once listening it prints one
// line, "listening on https://ADDRESS:PORT", on stdout (the port it got, with --port 0). SIGINT or SIGTERM
// stops it at any moment, also one that comes before it listens.

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "PromoServer.h"
#include "StaticSite.h"

namespace {

const char* kUsage =
    "usage: promo-server --catalog FILE --cert FILE --key FILE [--port N] [--videos DIR] [--bind ADDRESS]\n"
    "       promo-server --catalog FILE --write-site DIR --origin URL --package ID [--platform N] [--videos "
    "DIR]\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "promo-server: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

int WriteSite(const std::string& catalogFile, const promo::SiteOptions& site) {
    if (site.origin.empty() || site.package.empty())
        return Usage("--write-site needs --origin and --package");
    promo::Catalog catalog;
    std::string error;
    if (!catalog.Load(catalogFile, error) || !promo::WriteSite(catalog, site, error)) {
        std::fprintf(stderr, "promo-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s for %s\n", site.folder.c_str(), site.origin.c_str());
    return 0;
}

/// Digits only, at most `largest`.
bool ParseWhole(const std::string& text, int largest, int& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return value <= largest;
}

}  // namespace

int main(int argc, char** argv) {
    // The stop signals are blocked from the first line and taken by one thread with sigwait: one that
    // comes while the catalog loads or the socket binds stays pending until the server can stop.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    promo::ServerOptions options;
    promo::SiteOptions site;
    const std::map<std::string, std::string*> texts = {
        {"--catalog", &options.catalog}, {"--cert", &options.cert},   {"--key", &options.key},
        {"--videos", &options.videos},   {"--bind", &options.bind},   {"--write-site", &site.folder},
        {"--origin", &site.origin},      {"--package", &site.package}};
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= args.size()) return Usage(a + " needs a value");
        const std::string& v = args[++i];
        if (const auto text = texts.find(a); text != texts.end())
            *text->second = v;
        else if (a == "--port") {
            if (!ParseWhole(v, 65535, options.port)) return Usage("--port wants a number from 0 to 65535");
        } else if (a == "--platform") {
            if (!ParseWhole(v, 999999999, site.platform)) return Usage("--platform wants a whole number");
        } else
            return Usage("unknown option " + a);
    }
    if (!site.folder.empty()) {
        if (options.catalog.empty()) return Usage("--catalog is required");
        site.videos = options.videos;
        return WriteSite(options.catalog, site);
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
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    std::printf("listening on %s\n", server.Origin().c_str());
    std::fflush(stdout);
    server.Serve();
    // Serve ended without a signal only when the accept loop failed: wake the stopper so it can end.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}

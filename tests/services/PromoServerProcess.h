#pragma once
// Runs the real build/promo-server for a test: a catalog and a certificate made in a temporary folder,
// a port on loopback that the server picks and reports, stopped (SIGTERM, SIGKILL after a timeout) when
// the object goes. Start fails the test when the server
// does not come up; the server's log lines are kept in a file for the test to read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/TestCertificate.h"

extern char** environ;

namespace promo_testing {

namespace fs = std::filesystem;

/// The promo-server built next to the test binary.
inline fs::path ServerBinary() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / "promo-server";
}

class PromoServerProcess {
public:
    PromoServerProcess(const fs::path& folder, const net_testing::Certificate& certificate)
        : folder_(folder), certificate_(certificate) {}
    ~PromoServerProcess() { Stop(); }
    PromoServerProcess(const PromoServerProcess&) = delete;
    PromoServerProcess& operator=(const PromoServerProcess&) = delete;

    /// Writes `catalog` and starts the server with it (and `extra` arguments) on a port it picks itself;
    /// true once it listens, and port() is the one it reported.
    bool Start(const std::string& catalog, std::vector<std::string> extra = {}) {
        return Launch(catalog, std::move(extra)) && AwaitListening();
    }

    /// Starts the server as Start does but returns at once, without waiting for it to listen.
    bool Launch(const std::string& catalog, std::vector<std::string> extra = {}) {
        const fs::path binary = ServerBinary();
        if (!fs::exists(binary)) {
            ADD_FAILURE() << binary << " is missing: build every target (cmake --build build)";
            return false;
        }
        std::ofstream(folder_ / "catalog.json") << catalog;
        std::vector<std::string> args = {binary.string(),
                                         "--catalog",
                                         (folder_ / "catalog.json").string(),
                                         "--cert",
                                         certificate_.cert.string(),
                                         "--key",
                                         certificate_.key.string(),
                                         "--port",
                                         "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Spawn(args);
    }

    /// Runs the server with exactly these arguments (after the binary) and returns its exit code; for
    /// the option errors that stop it before it listens.
    static int RunToExit(const std::vector<std::string>& arguments) {
        std::vector<std::string> args = {ServerBinary().string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// SIGTERM, then waits up to `patience` for the server to end; one that has not ended by then is
    /// killed (and the test fails), so a stop never hangs a test. True when SIGTERM alone stopped it.
    bool Stop(std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        if (pid_ <= 0) return true;
        kill(pid_, SIGTERM);
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool stopped = ended != 0;
        if (!stopped) {
            ADD_FAILURE() << "promo-server did not stop on SIGTERM within " << patience.count() << " ms";
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = 0;
        if (out_ >= 0) close(out_);
        out_ = -1;
        return stopped;
    }

    int port() const { return port_; }
    std::string Origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
    /// What the server wrote to stderr so far (its request log).
    std::string Log() const {
        std::ifstream in(folder_ / "server.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    bool Spawn(std::vector<std::string> args) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return false;
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const std::string log = (folder_ / "server.log").string();
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        out_ = pipeEnds[0];
        if (spawned != 0) {
            pid_ = 0;
            ADD_FAILURE() << "cannot start " << argv[0];
            return false;
        }
        return true;
    }

    bool AwaitListening() {
        // The server prints "listening on https://127.0.0.1:PORT" once it accepts connections.
        std::string line;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c[256];
            const ssize_t n = read(out_, c, sizeof c);
            if (n <= 0) break;
            line.append(c, static_cast<size_t>(n));
        }
        const size_t colon = line.rfind(':');
        if (line.rfind("listening on https://", 0) != 0 || colon == std::string::npos) {
            ADD_FAILURE() << "promo-server did not start: " << line << Log();
            Stop();
            return false;
        }
        port_ = std::stoi(line.substr(colon + 1));
        return true;
    }

    fs::path folder_;
    net_testing::Certificate certificate_;
    pid_t pid_ = 0;
    int out_ = -1;
    int port_ = 0;
};

/// Three apps on platform 1 (one of them the asking game's own) and one on platform 2. An empty
/// `videoOrigin` gives video addresses that start with "/": the server answers them with its own origin.
inline std::string SampleCatalog(const std::string& videoOrigin = "https://127.0.0.1:8443") {
    auto app = [&](int platform, const std::string& package, const std::string& title) {
        return "{\"Platform\":" + std::to_string(platform) + ",\"Package\":\"" + package + "\",\"Title\":\"" +
               title + "\",\"Description\":\"About " + title + "\",\"URL\":\"https://store.example/" +
               package + "\",\"VideoURL\":\"" + videoOrigin + "/videos/" + package + ".mp4\"}";
    };
    return "[" + app(1, "com.example.boarding", "Boarding") + "," + app(1, "com.example.ferry", "Ferry") +
           "," + app(1, "com.example.tram", "Tram") + "," + app(2, "com.example.ios.only", "Elsewhere") + "]";
}

}  // namespace promo_testing

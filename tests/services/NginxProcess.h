#pragma once
// Debian's nginx serving a static promotion site (promo-server --write-site) over TLS on loopback, with
// the configuration the README deploys (services/promo/nginx.conf, filled in). The port is picked when
// the object is made, so the site can be written for its origin before nginx starts. Start returns
// false with `why` set where nginx is missing or cannot start; the tests then skip, saying why.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services/PromoServerProcess.h"

namespace promo_testing {

/// Writes the static site of this game (package com.example.boarding, platform 1) for `origin` with
/// promo-server --write-site, from the catalog text and the videos folder; its exit code.
inline int WriteSite(const fs::path& site, const std::string& catalog, const fs::path& videos,
                     const std::string& origin) {
    const fs::path catalogFile = site.parent_path() / "site-catalog.json";
    std::ofstream(catalogFile) << catalog;
    return PromoServerProcess::RunToExit({"--catalog", catalogFile.string(), "--write-site", site.string(),
                                          "--origin", origin, "--package", "com.example.boarding",
                                          "--platform", "1", "--videos", videos.string()});
}

class NginxProcess {
public:
    explicit NginxProcess(const std::filesystem::path& prefix) : prefix_(prefix) { port_ = FreePort(); }
    ~NginxProcess() { Stop(); }
    NginxProcess(const NginxProcess&) = delete;
    NginxProcess& operator=(const NginxProcess&) = delete;

    std::string Origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

    bool Start(const std::filesystem::path& site, const std::filesystem::path& cert,
               const std::filesystem::path& key, std::string& why) {
        const std::string binary = "/usr/sbin/nginx";
        if (access(binary.c_str(), X_OK) != 0) {
            why = "nginx is not installed (scripts/setup installs it)";
            return false;
        }
        std::filesystem::create_directories(prefix_);
        const std::filesystem::path config = prefix_ / "nginx.conf";
        std::ofstream(config) << Filled(site, cert, key);
        // As root nginx would hand its workers to "nobody", who cannot read a test's private folder.
        const std::string globals = geteuid() == 0 ? "daemon off; user root;" : "daemon off;";
        std::vector<std::string> args = {
            binary,          "-p", prefix_.string(), "-e", (prefix_ / "error.log").string(), "-c",
            config.string(), "-g", globals};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = 0;
            why = "cannot run " + binary;
            return false;
        }
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                why = "nginx did not start: " + ErrorLog();
                return false;
            }
            if (Accepts()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        why = "nginx did not listen within 10 s: " + ErrorLog();
        Stop();
        return false;
    }

    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);  // a fast shutdown of the master and its workers
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    static int FreePort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        close(s);
        return ntohs(address.sin_port);
    }

    bool Accepts() const {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port_));
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(s);
        return ok;
    }

    std::string Filled(const std::filesystem::path& site, const std::filesystem::path& cert,
                       const std::filesystem::path& key) const {
        std::ifstream in(std::filesystem::path(BOARDING_SOURCE_RESOURCES) / ".." / "services" / "promo" /
                         "nginx.conf");
        std::stringstream text;
        text << in.rdbuf();
        std::string config = text.str();
        const std::vector<std::pair<std::string, std::string>> words = {
            {"@PREFIX@", prefix_.string()},
            {"@SITE@", site.string()},
            {"@LISTEN@", "127.0.0.1:" + std::to_string(port_)},
            {"@CERT@", cert.string()},
            {"@KEY@", key.string()}};
        for (const auto& [word, value] : words)
            for (size_t at = config.find(word); at != std::string::npos;
                 at = config.find(word, at + value.size()))
                config.replace(at, word.size(), value);
        return config;
    }

    std::string ErrorLog() const {
        std::ifstream in(prefix_ / "error.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path prefix_;
    int port_ = 0;
    pid_t pid_ = 0;
};

}  // namespace promo_testing

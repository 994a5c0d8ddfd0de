/*
 * Serves the promotion catalog and its video files over HTTPS. Bind creates the server, registers
 * the routes and takes the port; Serve then blocks in the accept loop until Stop, called from
 * another thread, ends it. Stop and Serve coordinate through stopRequested_ and served_, so a stop
 * that arrives early still counts. The catalog route filters by the asker's package and platform,
 * and the video route reads files from one configured folder. Errors go out as small JSON objects,
 * and requests are logged to stderr.
 */
#include "PromoServer.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace promo {

namespace fs = std::filesystem;

namespace {

// httplib runs handlers on several threads, so log calls can overlap; the lock keeps each line and
// its flush together.
std::mutex logLock;

/// What a log line may show of outside text: printable ASCII, at most 200 characters.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 200)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

// dump() throws on invalid UTF-8, so messages should be the server's own text and not bytes copied
// from a request.
void Fail(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(nlohmann::json{{"error", message}}.dump(), "application/json");
}

/// A query parameter that must be present and at most `limit` bytes; false (and the 400) when not.
bool Parameter(const httplib::Request& req, httplib::Response& res, const char* name, size_t limit,
               std::string& value) {
    // Present but empty counts as present, so "pkg=" passes with an empty value.
    if (!req.has_param(name)) {
        Fail(res, 400, std::string("missing parameter ") + name);
        return false;
    }
    value = req.get_param_value(name);
    if (value.size() > limit) {
        Fail(res, 400, std::string("parameter ") + name + " is too long");
        return false;
    }
    return true;
}

// Doubles as the list of servable files: a null result makes the video route answer 404. The
// comparison is case-sensitive, so "clip.MP4" is not matched.
const char* VideoType(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".mp4" || ext == ".m4v") return "video/mp4";
    if (ext == ".webm") return "video/webm";
    if (ext == ".mkv") return "video/x-matroska";
    return nullptr;
}

}  // namespace

PromoServer::PromoServer(Catalog catalog, ServerOptions options)
    : catalog_(std::move(catalog)), options_(std::move(options)) {}

// Defaulted here, where httplib's types are complete, as deleting the server through its smart
// pointer requires.
PromoServer::~PromoServer() = default;

bool PromoServer::Bind(std::string& error) {
    server_ = std::make_unique<httplib::SSLServer>(options_.cert.c_str(), options_.key.c_str());
    if (!server_->is_valid()) {
        error = "cannot use the certificate " + options_.cert + " with the key " + options_.key;
        return false;
    }
    // Both routes are GETs that read no body, so 8 KiB is ample for requests; responses are not
    // bound by it.
    server_->set_payload_max_length(8 * 1024);
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    // The routes go in before the port is taken, so the first connection already finds its
    // handlers.
    Routes();
    // Port 0 lets the system choose a free port, and port_ records the one it gave. Both ways of
    // failing leave port_ at zero or below, which the check after them catches.
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.bind.c_str());
    } else if (server_->bind_to_port(options_.bind.c_str(), options_.port)) {
        port_ = options_.port;
    } else {
        port_ = -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port);
        return false;
    }
    return true;
}

// served_ is set on both paths, after the loop ends or when it was skipped, and it is what
// releases a waiting Stop.
void PromoServer::Serve() {
    if (!stopRequested_) server_->listen_after_bind();
    served_ = true;
}

// The request is flagged before the wait, so a Serve that has not begun skips its loop. Once Bind
// has made a server, this relies on Serve running on another thread, since only that ends the
// wait.
void PromoServer::Stop() {
    stopRequested_ = true;
    if (!server_) return;
    // httplib ignores a stop that comes before its accept loop runs, so a stop asked for between Bind
    // and the loop would be lost: wait until the loop runs, or until Serve has seen the request.
    while (!served_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
}

std::string PromoServer::Origin() const {
    const bool ipv6 = options_.bind.find(':') != std::string::npos;
    return "https://" + (ipv6 ? "[" + options_.bind + "]" : options_.bind) + ":" + std::to_string(port_);
}

void PromoServer::Routes() {
    server_->Get("/crosspromotion/serve_ads_video.php",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     std::string package, platformText;
                     if (!Parameter(req, res, "pkg", kMaxPackage, package)) return;
                     if (!Parameter(req, res, "plt", kMaxPlatform, platformText)) return;
                     int platform = 0;
                     const char* end = platformText.data() + platformText.size();
                     // from_chars takes a leading minus but no plus sign or spaces. For "12abc" it
                     // succeeds and stops at the "a", so the position must be compared with the
                     // end as well; an empty or too large number is reported in problem.
                     auto [stop, problem] = std::from_chars(platformText.data(), end, platform);
                     if (problem != std::errc() || stop != end) {
                         Fail(res, 400, "parameter plt is not a whole number");
                         return;
                     }
                     res.set_content(catalog_.AnswerFor(package, platform, Origin()), "application/json");
                 });

    // Only plain file names directly in the videos folder: no paths, no hidden files.
    server_->Get(R"(/videos/([A-Za-z0-9][A-Za-z0-9._-]{0,127}))",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     if (options_.videos.empty()) return Fail(res, 404, "no videos here");
                     const fs::path file = fs::path(options_.videos) / req.matches[1].str();
                     const char* type = VideoType(file);
                     std::error_code ec;
                     if (!type || !fs::is_regular_file(file, ec)) return Fail(res, 404, "no such video");
                     // On an error file_size returns the largest possible value, so a file that
                     // vanishes after the previous check also lands in this 404.
                     if (fs::file_size(file, ec) > static_cast<uintmax_t>(kMaxVideoBytes))
                         return Fail(res, 404, "no such video");
                     // The whole file is held in memory for each response, which is why the size
                     // limit comes first.
                     std::ifstream in(file, std::ios::binary);
                     std::ostringstream bytes;
                     bytes << in.rdbuf();
                     res.set_content(bytes.str(), type);
                 });

    // httplib calls this for error responses, including those made by Fail, so a body already
    // written is kept. An unknown path arrives with an empty body and gets the "not found" object.
    server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) Fail(res, res.status, res.status == 404 ? "not found" : "bad request");
    });

    server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::lock_guard hold(logLock);
        // req.path does not include the query, so the pkg and plt values stay out of the log.
        std::fprintf(stderr, "promo-server: %s %s %s -> %d (%zu bytes)\n", Printable(req.remote_addr).c_str(),
                     Printable(req.method).c_str(), Printable(req.path).c_str(), res.status, res.body.size());
        std::fflush(stderr);
    });
}

}  // namespace promo

#include "PromoServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "VideoFolder.h"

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

/// httplib's pool with a bound: kWorkers threads serve connections; while kMaxWaiting more wait, the
/// accept loop waits too, so the queue (and the memory behind it) cannot grow without end.
class ConnectionPool : public httplib::TaskQueue {
public:
    ConnectionPool(size_t workers, size_t maxWaiting) : maxWaiting_(maxWaiting) {
        for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    }
    void enqueue(std::function<void()> job) override {
        std::unique_lock hold(lock_);
        roomLeft_.wait(hold, [&] { return waiting_.size() < maxWaiting_ || stopping_; });
        waiting_.push_back(std::move(job));
        jobCame_.notify_one();
    }
    void shutdown() override {
        {
            std::lock_guard hold(lock_);
            stopping_ = true;
        }
        jobCame_.notify_all();
        roomLeft_.notify_all();
        for (auto& t : threads_) t.join();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock hold(lock_);
                jobCame_.wait(hold, [&] { return !waiting_.empty() || stopping_; });
                if (waiting_.empty()) return;  // stopping, and every accepted connection served
                job = std::move(waiting_.front());
                waiting_.pop_front();
            }
            roomLeft_.notify_one();
            job();
        }
    }

    const size_t maxWaiting_;
    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable jobCame_, roomLeft_;
    std::deque<std::function<void()>> waiting_;
    bool stopping_ = false;
};

/// Streams `file` (size `size`) in pieces, so a video is never held whole in memory; httplib asks for
/// the ranges a Range header names.
void StreamFile(httplib::Response& res, const fs::path& file, size_t size, const char* type) {
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    res.set_content_provider(size, type, [in](size_t offset, size_t length, httplib::DataSink& sink) {
        std::vector<char> piece(std::min<size_t>(length, 64 * 1024));
        in->seekg(static_cast<std::streamoff>(offset));
        in->read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const std::streamsize got = in->gcount();
        if (got <= 0) return false;  // the file shrank under us: end the answer
        return sink.write(piece.data(), static_cast<size_t>(got));
    });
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
    server_->set_payload_max_length(8 * 1024);
    // httplib's TLS accept waits for the handshake as long as for a read: both are kept short.
    server_->set_read_timeout(kHandshakeSeconds, 0);
    server_->set_write_timeout(10, 0);
    server_->set_keep_alive_timeout(kKeepAliveSeconds);
    server_->new_task_queue = [] { return new ConnectionPool(kWorkers, kMaxWaiting); };
    // Accepted sockets inherit these. Without TCP_NODELAY an answer's head and body, written apart,
    // wait for the client's delayed ACK: 40 ms a request.
    server_->set_socket_options([this](int socket) {
        httplib::default_socket_options(socket);
        const int seconds = kHandshakeSeconds, on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        listener_ = socket;
    });
    if (!options_.videos.empty()) {
        std::error_code ec;
        videosFolder_ = fs::canonical(options_.videos, ec).string();
        if (ec) {
            error = "cannot use the videos folder " + options_.videos + ": " + ec.message();
            return false;
        }
    }
    Routes();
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
    // httplib listens with a backlog of 5: many players connecting at once would have their SYNs dropped.
    // Listening again on the bound socket only raises the backlog.
    if (listener_ >= 0) ::listen(listener_, kListenBacklog);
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
                     auto [stop, problem] = std::from_chars(platformText.data(), end, platform);
                     if (problem != std::errc() || stop != end) {
                         Fail(res, 400, "parameter plt is not a whole number");
                         return;
                     }
                     res.set_content(catalog_.AnswerFor(package, platform, Origin()), "application/json");
                 });

    // Only plain file names directly in the videos folder: no paths, no hidden files, and no symlink that
    // leads out of it.
    server_->Get(R"(/videos/([A-Za-z0-9][A-Za-z0-9._-]{0,127}))",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     if (videosFolder_.empty()) return Fail(res, 404, "no videos here");
                     const std::optional<fs::path> file = ServedVideo(videosFolder_, req.matches[1].str());
                     std::error_code ec;
                     const uintmax_t size = file ? fs::file_size(*file, ec) : 0;
                     if (!file || ec) return Fail(res, 404, "no such video");
                     StreamFile(res, *file, static_cast<size_t>(size), VideoType(*file));
                 });

    server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) Fail(res, res.status, res.status == 404 ? "not found" : "bad request");
    });

    server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::lock_guard hold(logLock);
        std::fprintf(stderr, "promo-server: %s %s %s -> %d (%zu bytes)\n", Printable(req.remote_addr).c_str(),
                     Printable(req.method).c_str(), Printable(req.path).c_str(), res.status,
                     res.content_length_ > 0 ? res.content_length_ : res.body.size());
        std::fflush(stderr);
    });
}

}  // namespace promo

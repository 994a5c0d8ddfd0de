#pragma once
// The HTTPS side of the promotion server:
//   GET /crosspromotion/serve_ads_video.php?pkg=P&plt=N  the catalog's apps of platform N, without P
//   GET /videos/NAME                                     a video file from the videos folder, streamed
//                                                        from the file, with Range requests answered
// A missing or oversized query parameter gets 400 with a short JSON error; anything else unknown 404.
// One log line per request on stderr.
//
// Limits, so that connections that say nothing cannot starve the ones that do: the kernel hands over a
// connection only once its first bytes came (TCP_DEFER_ACCEPT); the TLS handshake and each request head
// must come within kHandshakeSeconds, an idle kept-alive connection is closed after kKeepAliveSeconds;
// kWorkers connections are served at once and at most kMaxWaiting more wait for a worker, beyond which
// the server stops accepting until one is free (the kernel holds the rest in its listen backlog).
// A video is served only when it lies in the videos folder itself once symlinks are resolved.

#include <atomic>
#include <memory>
#include <string>

#include "Catalog.h"

namespace httplib {
class SSLServer;
}

namespace promo {

struct ServerOptions {
    std::string catalog, cert, key;
    std::string videos;  ///< folder of video files; empty: none served
    std::string bind = "127.0.0.1";
    int port = 8443;  ///< 0: any free port
};

class PromoServer {
public:
    static constexpr size_t kMaxPackage = 255;  ///< bytes of "pkg"
    static constexpr size_t kMaxPlatform = 11;  ///< characters of "plt" (a 32-bit integer)
    static constexpr int kHandshakeSeconds = 2;
    static constexpr int kKeepAliveSeconds = 1;
    static constexpr size_t kWorkers = 256;
    static constexpr size_t kMaxWaiting = 1024;
    static constexpr int kListenBacklog = 1024;

    PromoServer(Catalog catalog, ServerOptions options);
    ~PromoServer();

    /// Loads the certificate and binds; false with `error` set when it cannot.
    bool Bind(std::string& error);
    int port() const { return port_; }
    /// Serves until Stop (at once when Stop came first).
    void Serve();
    /// Ends Serve; from any thread, at any moment after Bind, also before Serve has started.
    void Stop();
    /// "https://ADDRESS:PORT" of the bound socket.
    std::string Origin() const;

private:
    void Routes();

    Catalog catalog_;
    ServerOptions options_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::string videosFolder_;  ///< the videos folder with its symlinks resolved; empty: none
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> served_{false};
};

}  // namespace promo

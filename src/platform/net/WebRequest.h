#pragma once
// One GET of a text resource over TLS that never blocks the frame loop: every transfer runs on one
// network thread of libcurl's multi interface (opening libcurl itself at the first request, name lookup,
// connecting, the TLS handshake with its read of the CA bundle), whose connections and parsed CAs are
// kept for the next request; Poll() only looks whether the transfer has finished and returns at once.
// A run that makes no request never maps libcurl. A timed routine polls it once per frame:
//
//   WebRequest request(address, options);
//   while (!request.Poll()) co_await Wait::NextFrame();
//   if (!request.error().empty()) ...   else use request.text()
//
// Safety: only https addresses are fetched (http too only when `allowPlainHttp`, for local tools);
// the peer's certificate and host name are always checked, against `caFile` when one is given (our own
// server's CA), else against the system's CAs; redirects are not followed. A transfer that takes longer
// than `timeoutSeconds` in all, or whose answer grows past `maxBytes`, stops with an error, as does an
// HTTP status other than 2xx. The error text is empty exactly when the request succeeded.
//
// Main thread (or any one thread per request). Destroying a request that is still running aborts it
// without waiting for the network thread.

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

struct WebRequestOptions {
    std::string caFile;              ///< PEM file of the CAs to trust; empty: the system's
    double timeoutSeconds = 10;      ///< whole transfer, connection included. [Limit: > 0]
    std::size_t maxBytes = 1 << 20;  ///< answer body. [Limit: > 0]
    bool allowPlainHttp = false;
};

class WebRequest {
public:
    WebRequest(const std::string& address, WebRequestOptions options = {});
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Advances the transfer without blocking; true once it has finished (successfully or not).
    bool Poll();
    bool isDone() const { return done_; }
    /// Empty when the request succeeded; otherwise says what went wrong.
    const std::string& error() const { return error_; }
    /// The answer body when done: the answer when error() is empty, the server's own error text for an
    /// HTTP error status, empty after any other failure.
    const std::string& text() const { return body_; }
    /// The HTTP status (0 when no answer came).
    long status() const { return status_; }
    const std::string& address() const { return address_; }

private:
    void Finish(std::string error, bool keepBody = false);

    struct Handles;
    std::unique_ptr<Handles> curl_;
    std::string address_;
    WebRequestOptions options_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
    bool tooLarge_ = false;
};

}  // namespace platform

#pragma once
// A tiny TLS server on loopback for the fetch tests, on OpenSSL's own API: it accepts connections one
// at a time, reads the request head and answers with whatever the test set (a status and a body, an
// answer that never comes, a body larger than announced...). It records the request lines it saw.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/TestCertificate.h"

namespace net_testing {

class TlsResponder {
public:
    enum class Mode { Answer, Silent };

    explicit TlsResponder(const Certificate& certificate) {
        std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test
        context_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(context_, certificate.cert.c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(context_, certificate.key.c_str(), SSL_FILETYPE_PEM);
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~TlsResponder() {
        stop_ = true;
        thread_.join();
        close(listener_);
        SSL_CTX_free(context_);
    }

    /// The answer: a status line's code and a body, sent with a Content-Length header (or without one,
    /// the body ending when the connection closes, when `announceLength` is false).
    void Answer(int status, std::string body, bool announceLength = true) {
        std::lock_guard hold(lock_);
        mode_ = Mode::Answer;
        status_ = status;
        body_ = std::move(body);
        announce_ = announceLength;
    }
    /// Completes the TLS handshake and reads the request, then never answers.
    void StaySilent() {
        std::lock_guard hold(lock_);
        mode_ = Mode::Silent;
    }

    int port() const { return port_; }
    std::string Address(const std::string& path = "/") const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> requestLines() const {
        std::lock_guard hold(lock_);
        return requests_;
    }

private:
    void Run() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            // A client that stops talking (a test that ended with its request in flight) must not hold
            // the responder: reads and writes give up after a second.
            timeval limit{1, 0};
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            Serve(client);
            close(client);
        }
    }

    void Serve(int client) {
        SSL* ssl = SSL_new(context_);
        SSL_set_fd(ssl, client);
        if (SSL_accept(ssl) == 1) {
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                const int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0) break;
                head.append(buffer, static_cast<size_t>(n));
            }
            Mode mode;
            std::string response;
            {
                std::lock_guard hold(lock_);
                requests_.push_back(head.substr(0, head.find("\r\n")));
                mode = mode_;
                response = "HTTP/1.1 " + std::to_string(status_) + " Whatever\r\nConnection: close\r\n";
                if (announce_) response += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
                response += "Content-Type: application/json\r\n\r\n" + body_;
            }
            if (mode == Mode::Silent) {
                while (!stop_) {
                    pollfd p{client, POLLIN, 0};
                    if (poll(&p, 1, 50) > 0) {
                        char b[256];
                        if (SSL_read(ssl, b, sizeof b) <= 0) break;  // the client gave up
                    }
                }
            } else {
                size_t sent = 0;
                while (sent < response.size()) {
                    const int n =
                        SSL_write(ssl, response.data() + sent,
                                  static_cast<int>(std::min<size_t>(response.size() - sent, 16384)));
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
                SSL_shutdown(ssl);
            }
        }
        SSL_free(ssl);
        ERR_clear_error();
    }

    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex lock_;
    Mode mode_ = Mode::Answer;
    int status_ = 200;
    std::string body_ = "[]";
    bool announce_ = true;
    std::vector<std::string> requests_;
};

}  // namespace net_testing

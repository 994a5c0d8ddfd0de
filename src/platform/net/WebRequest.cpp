// The desktop backend; the browser build compiles WebRequest_web.cpp in its place.
#ifndef __EMSCRIPTEN__

#include "platform/net/WebRequest.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

namespace {

// curl_global_init is not thread-safe before 7.84 and must run once before any handle is made.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/// One transfer, shared by its request (the caller's thread) and the network thread. Until `finished`
/// the network thread alone touches the easy handle, the body and the results; after it, the caller
/// alone reads them.
struct Transfer {
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    CURLcode result = CURLE_OK;
    long status = 0;
    std::atomic<bool> finished{false};
    std::atomic<bool> abandoned{false};  ///< its request is gone: drop it unfinished

    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
    }
};

/// The one thread that runs every transfer, on one multi handle. Nothing of the network runs on the
/// caller's thread: name lookup, connecting and the TLS handshake, with its read and parse of the
/// system's CA bundle (tens of milliseconds), happen here. The multi handle keeps connections to a host
/// open for the next request and keeps the parsed CA store, so later requests parse nothing.
class NetworkThread {
public:
    static NetworkThread& Get() {
        static NetworkThread instance;
        return instance;
    }

    /// False when the thread could not start; the transfer then never runs.
    bool Submit(std::shared_ptr<Transfer> transfer) {
        if (multi_ == nullptr) return false;
        {
            std::lock_guard hold(lock_);
            incoming_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
        return true;
    }
    /// The request is gone: the network thread drops its transfer at its next turn.
    void Abandon(Transfer& transfer) {
        transfer.abandoned = true;
        if (multi_ != nullptr) curl_multi_wakeup(multi_);
    }

    ~NetworkThread() {
        if (multi_ == nullptr) return;
        stop_ = true;
        curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& [easy, transfer] : active_) curl_multi_remove_handle(multi_, easy);
        active_.clear();
        curl_multi_cleanup(multi_);
    }

private:
    NetworkThread() {
        InitCurlOnce();
        multi_ = curl_multi_init();
        if (multi_ == nullptr) return;
        thread_ = std::thread([this] { Run(); });
    }

    void Run() {
        while (!stop_) {
            TakeIncoming();
            DropAbandoned();
            int running = 0;
            curl_multi_perform(multi_, &running);
            CollectFinished();
            // Wakes at once for a new or abandoned transfer; curl says how long its timers may wait.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    void TakeIncoming() {
        std::vector<std::shared_ptr<Transfer>> taken;
        {
            std::lock_guard hold(lock_);
            taken.swap(incoming_);
        }
        for (auto& transfer : taken) {
            if (curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
                Complete(*transfer, CURLE_FAILED_INIT);
                continue;
            }
            active_[transfer->easy] = std::move(transfer);
        }
    }

    void DropAbandoned() {
        for (auto it = active_.begin(); it != active_.end();) {
            if (!it->second->abandoned) {
                ++it;
                continue;
            }
            curl_multi_remove_handle(multi_, it->first);
            it = active_.erase(it);
        }
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = active_.find(message->easy_handle);
            if (found == active_.end()) continue;
            std::shared_ptr<Transfer> transfer = std::move(found->second);
            active_.erase(found);
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &transfer->status);
            const CURLcode result = message->data.result;  // read before the handle leaves the multi
            curl_multi_remove_handle(multi_, transfer->easy);
            Complete(*transfer, result);
        }
    }

    static void Complete(Transfer& transfer, CURLcode result) {
        transfer.result = result;
        transfer.finished.store(true, std::memory_order_release);
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<std::shared_ptr<Transfer>> incoming_;    ///< guarded by lock_
    std::map<CURL*, std::shared_ptr<Transfer>> active_;  ///< the network thread's own
};

}  // namespace

struct WebRequest::Handles {
    std::shared_ptr<Transfer> transfer;
    ~Handles() {
        if (transfer && !transfer->finished.load(std::memory_order_acquire))
            NetworkThread::Get().Abandon(*transfer);
    }
};

WebRequest::WebRequest(const std::string& address, WebRequestOptions options)
    : curl_(std::make_unique<Handles>()), address_(address), options_(std::move(options)) {
    InitCurlOnce();
    auto transfer = std::make_shared<Transfer>();
    transfer->easy = curl_easy_init();
    transfer->maxBytes = options_.maxBytes;
    if (transfer->easy == nullptr) {
        Finish("cannot start a web request");
        return;
    }
    CURL* e = transfer->easy;
    const char* protocols = options_.allowPlainHttp ? "https,http" : "https";
    curl_easy_setopt(e, CURLOPT_URL, address_.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(options_.timeoutSeconds * 1000)));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Boarding");
    curl_->transfer = transfer;
    if (!NetworkThread::Get().Submit(std::move(transfer))) Finish("cannot start a web request");
}

WebRequest::~WebRequest() = default;

// On the network thread.
std::size_t WebRequest::OnData(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // MAXFILESIZE catches answers that announce their length; this catches the ones that do not.
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // curl stops the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

bool WebRequest::Poll() {
    if (done_) return true;
    Transfer& transfer = *curl_->transfer;
    if (!transfer.finished.load(std::memory_order_acquire)) return false;
    const CURLcode result = transfer.result;
    status_ = transfer.status;
    body_ = std::move(transfer.body);
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        Finish("the answer is larger than " + std::to_string(options_.maxBytes) + " bytes");
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        Finish(fmt::format("no complete answer within {:g} s", options_.timeoutSeconds));
    } else if (result != CURLE_OK) {
        Finish(transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result));
    } else if (status_ < 200 || status_ > 299) {
        Finish("HTTP status " + std::to_string(status_), /*keepBody=*/true);
    } else {
        Finish("");
    }
    return true;
}

void WebRequest::Finish(std::string error, bool keepBody) {
    done_ = true;
    error_ = std::move(error);
    if (!error_.empty() && !keepBody) body_.clear();
    // The easy handle holds buffers; give them back now rather than when the request object goes.
    curl_.reset();
}

}  // namespace platform

#endif  // __EMSCRIPTEN__

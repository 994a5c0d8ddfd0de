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
#include "platform/net/CurlLibrary.h"

namespace platform {

namespace {

/// One transfer, shared by its request (the caller's thread) and the network thread. Until `finished`
/// the network thread alone touches the easy handle, the body and the results; after it, the caller
/// alone reads them.
struct Transfer {
    const CurlLibrary* curl = nullptr;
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
        if (easy != nullptr) curl->easyCleanup(easy);
    }
};

/// The one thread that runs every transfer, on one multi handle. Nothing of the network runs on the
/// caller's thread: name lookup, connecting and the TLS handshake, with its read and parse of the
/// system's CA bundle (tens of milliseconds), happen here. The multi handle keeps connections to a host
/// open for the next request and keeps the parsed CA store, so later requests parse nothing.
class NetworkThread {
public:
    /// Made with the first request, once libcurl is open.
    static NetworkThread& Get(const CurlLibrary& curl) {
        static NetworkThread instance(curl);
        return instance;
    }

    /// False when the thread could not start; the transfer then never runs.
    bool Submit(std::shared_ptr<Transfer> transfer) {
        if (multi_ == nullptr) return false;
        {
            std::lock_guard hold(lock_);
            incoming_.push_back(std::move(transfer));
        }
        curl_.multiWakeup(multi_);
        return true;
    }
    /// The request is gone: the network thread drops its transfer at its next turn.
    void Abandon(Transfer& transfer) {
        transfer.abandoned = true;
        if (multi_ != nullptr) curl_.multiWakeup(multi_);
    }

    ~NetworkThread() {
        if (multi_ == nullptr) return;
        stop_ = true;
        curl_.multiWakeup(multi_);
        thread_.join();
        for (auto& [easy, transfer] : active_) curl_.multiRemoveHandle(multi_, easy);
        active_.clear();
        curl_.multiCleanup(multi_);
    }

private:
    explicit NetworkThread(const CurlLibrary& curl) : curl_(curl) {
        multi_ = curl_.multiInit();
        if (multi_ == nullptr) return;
        thread_ = std::thread([this] { Run(); });
    }

    void Run() {
        while (!stop_) {
            TakeIncoming();
            DropAbandoned();
            int running = 0;
            curl_.multiPerform(multi_, &running);
            CollectFinished();
            // Wakes at once for a new or abandoned transfer; curl says how long its timers may wait.
            curl_.multiPoll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    void TakeIncoming() {
        std::vector<std::shared_ptr<Transfer>> taken;
        {
            std::lock_guard hold(lock_);
            taken.swap(incoming_);
        }
        for (auto& transfer : taken) {
            if (curl_.multiAddHandle(multi_, transfer->easy) != CURLM_OK) {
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
            curl_.multiRemoveHandle(multi_, it->first);
            it = active_.erase(it);
        }
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_.multiInfoRead(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = active_.find(message->easy_handle);
            if (found == active_.end()) continue;
            std::shared_ptr<Transfer> transfer = std::move(found->second);
            active_.erase(found);
            curl_.easyGetinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &transfer->status);
            const CURLcode result = message->data.result;  // read before the handle leaves the multi
            curl_.multiRemoveHandle(multi_, transfer->easy);
            Complete(*transfer, result);
        }
    }

    static void Complete(Transfer& transfer, CURLcode result) {
        transfer.result = result;
        transfer.finished.store(true, std::memory_order_release);
    }

    const CurlLibrary& curl_;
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
            NetworkThread::Get(*transfer->curl).Abandon(*transfer);
    }
};

WebRequest::WebRequest(const std::string& address, WebRequestOptions options)
    : curl_(std::make_unique<Handles>()), address_(address), options_(std::move(options)) {
    std::string why;
    const CurlLibrary* curl = CurlLibrary::Load(&why);
    if (curl == nullptr) {
        Finish(why);
        return;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->curl = curl;
    transfer->easy = curl->easyInit();
    transfer->maxBytes = options_.maxBytes;
    if (transfer->easy == nullptr) {
        Finish("cannot start a web request");
        return;
    }
    CURL* e = transfer->easy;
    const auto set = curl->easySetopt;  // the values below are of the types each option takes
    const char* protocols = options_.allowPlainHttp ? "https,http" : "https";
    set(e, CURLOPT_URL, address_.c_str());
    set(e, CURLOPT_PROTOCOLS_STR, protocols);
    set(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    set(e, CURLOPT_FOLLOWLOCATION, 0L);
    set(e, CURLOPT_SSL_VERIFYPEER, 1L);
    set(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) set(e, CURLOPT_CAINFO, options_.caFile.c_str());
    set(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(options_.timeoutSeconds * 1000)));
    set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBytes));
    set(e, CURLOPT_NOSIGNAL, 1L);
    curl_write_callback onData = &WebRequest::OnData;
    set(e, CURLOPT_WRITEFUNCTION, onData);
    set(e, CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
    set(e, CURLOPT_ERRORBUFFER, static_cast<char*>(transfer->errorBuffer));
    set(e, CURLOPT_USERAGENT, "Boarding");
    curl_->transfer = transfer;
    if (!NetworkThread::Get(*curl).Submit(std::move(transfer))) Finish("cannot start a web request");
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
        Finish(transfer.errorBuffer[0] ? transfer.errorBuffer : transfer.curl->easyStrerror(result));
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

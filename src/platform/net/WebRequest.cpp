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
#include <system_error>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/net/CurlLibrary.h"

namespace platform {

namespace {

struct Transfer;
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* transfer);

/// One transfer, shared by its request (the caller's thread) and the network thread. The request fills
/// the address and options and hands it over; from then until `finished` the network thread alone
/// touches it (it makes the easy handle, runs it, writes the body and the results); after it, the
/// caller alone reads them.
struct Transfer {
    std::string address;
    WebRequestOptions options;
    const CurlLibrary* curl = nullptr;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string setupError;  ///< why the transfer never started (libcurl missing, no handle)
    std::string body;
    bool tooLarge = false;
    CURLcode result = CURLE_OK;
    long status = 0;
    std::atomic<bool> finished{false};
    std::atomic<bool> abandoned{false};  ///< its request is gone: drop it unfinished

    ~Transfer() {
        if (easy != nullptr) curl->easyCleanup(easy);
    }

    /// On the network thread: the easy handle with the request's settings; false (and setupError) when
    /// curl cannot make one.
    bool MakeHandle(const CurlLibrary& library) {
        curl = &library;
        easy = library.easyInit();
        if (easy == nullptr) {
            setupError = "cannot start a web request";
            return false;
        }
        const auto set = library.easySetopt;  // the values below are of the types each option takes
        const char* protocols = options.allowPlainHttp ? "https,http" : "https";
        set(easy, CURLOPT_URL, address.c_str());
        set(easy, CURLOPT_PROTOCOLS_STR, protocols);
        set(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
        set(easy, CURLOPT_FOLLOWLOCATION, 0L);
        set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) set(easy, CURLOPT_CAINFO, options.caFile.c_str());
        set(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(options.timeoutSeconds * 1000)));
        set(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
        set(easy, CURLOPT_NOSIGNAL, 1L);
        curl_write_callback write = &WriteBody;
        set(easy, CURLOPT_WRITEFUNCTION, write);
        set(easy, CURLOPT_WRITEDATA, static_cast<void*>(this));
        set(easy, CURLOPT_ERRORBUFFER, static_cast<char*>(errorBuffer));
        set(easy, CURLOPT_USERAGENT, "Boarding");
        return true;
    }
};

// On the network thread.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // MAXFILESIZE catches answers that announce their length; this catches the ones that do not.
    if (transfer.body.size() + bytes > transfer.options.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // curl stops the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

/// The one thread that runs every transfer, on one multi handle. Nothing of the network runs on the
/// caller's thread: opening libcurl and its chain of libraries (tens of milliseconds, once), name
/// lookup, connecting and the TLS handshake, with its read and parse of the system's CA bundle (tens of
/// milliseconds), happen here. The multi handle keeps connections to a host
/// open for the next request and keeps the parsed CA store, so later requests parse nothing.
class NetworkThread {
public:
    /// Made with the first request.
    static NetworkThread& Get() {
        static NetworkThread instance;
        return instance;
    }

    /// False when the thread could not start; the transfer then never runs. A transfer submitted while
    /// the thread is still opening libcurl waits for it.
    bool Submit(std::shared_ptr<Transfer> transfer) {
        if (!thread_.joinable()) return false;
        {
            std::lock_guard hold(lock_);
            incoming_.push_back(std::move(transfer));
        }
        Wake();
        return true;
    }
    /// The request is gone: the network thread drops its transfer at its next turn.
    void Abandon(Transfer& transfer) {
        transfer.abandoned = true;
        Wake();
    }

    ~NetworkThread() {
        if (!thread_.joinable()) return;
        stop_ = true;
        Wake();
        thread_.join();
        if (multi_ == nullptr) return;
        for (auto& [easy, transfer] : active_) curl_->multiRemoveHandle(multi_, easy);
        active_.clear();
        curl_->multiCleanup(multi_);
    }

private:
    NetworkThread() {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // no thread: every request fails at once
        }
    }

    // Until the multi handle is up the thread waits on `opened`; from then on, in curl_multi_poll.
    void Wake() {
        if (ready_.load(std::memory_order_acquire)) {
            curl_->multiWakeup(multi_);
            return;
        }
        std::lock_guard hold(lock_);
        opened_.notify_one();
    }

    bool Open() {
        std::string why;
        curl_ = CurlLibrary::Load(&why);
        if (curl_ != nullptr && (multi_ = curl_->multiInit()) == nullptr) why = "cannot start a web request";
        if (multi_ == nullptr) {
            openError_ = why;
            return false;
        }
        ready_.store(true, std::memory_order_release);
        return true;
    }

    void Run() {
        if (!Open()) {
            FailAll();
            return;
        }
        while (!stop_) {
            TakeIncoming();
            DropAbandoned();
            int running = 0;
            curl_->multiPerform(multi_, &running);
            CollectFinished();
            // Wakes at once for a new or abandoned transfer; curl says how long its timers may wait.
            curl_->multiPoll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    // Without libcurl every transfer fails with the reason, now and whenever one comes.
    void FailAll() {
        std::unique_lock hold(lock_);
        while (!stop_) {
            for (auto& transfer : incoming_) {
                transfer->setupError = openError_;
                Complete(*transfer, CURLE_FAILED_INIT);
            }
            incoming_.clear();
            opened_.wait(hold);
        }
    }

    void TakeIncoming() {
        std::vector<std::shared_ptr<Transfer>> taken;
        {
            std::lock_guard hold(lock_);
            taken.swap(incoming_);
        }
        for (auto& transfer : taken) {
            if (transfer->abandoned) continue;
            if (!transfer->MakeHandle(*curl_)) {
                Complete(*transfer, CURLE_FAILED_INIT);
                continue;
            }
            if (curl_->multiAddHandle(multi_, transfer->easy) != CURLM_OK) {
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
            curl_->multiRemoveHandle(multi_, it->first);
            it = active_.erase(it);
        }
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_->multiInfoRead(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = active_.find(message->easy_handle);
            if (found == active_.end()) continue;
            std::shared_ptr<Transfer> transfer = std::move(found->second);
            active_.erase(found);
            curl_->easyGetinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &transfer->status);
            const CURLcode result = message->data.result;  // read before the handle leaves the multi
            curl_->multiRemoveHandle(multi_, transfer->easy);
            Complete(*transfer, result);
        }
    }

    static void Complete(Transfer& transfer, CURLcode result) {
        transfer.result = result;
        transfer.finished.store(true, std::memory_order_release);
    }

    // Set by the network thread before ready_, read by others only after it.
    const CurlLibrary* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    std::atomic<bool> ready_{false};
    std::string openError_;  ///< the network thread's own
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::condition_variable opened_;  ///< with lock_: wakes the thread before the multi handle is up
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
    auto transfer = std::make_shared<Transfer>();
    transfer->address = address_;
    transfer->options = options_;
    curl_->transfer = transfer;
    if (!NetworkThread::Get().Submit(std::move(transfer))) Finish("cannot start a web request");
}

WebRequest::~WebRequest() = default;

bool WebRequest::Poll() {
    if (done_) return true;
    Transfer& transfer = *curl_->transfer;
    if (!transfer.finished.load(std::memory_order_acquire)) return false;
    const CURLcode result = transfer.result;
    status_ = transfer.status;
    body_ = std::move(transfer.body);
    if (!transfer.setupError.empty()) {
        Finish(transfer.setupError);
    } else if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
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

#endif  // __EMSCRIPTEN__

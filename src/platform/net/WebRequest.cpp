// The desktop backend; the browser build compiles WebRequest_web.cpp in its place.
#ifndef __EMSCRIPTEN__

#include "platform/net/WebRequest.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <cmath>
#include <mutex>

#include "platform/log/Log.h"

namespace platform {

namespace {

// curl_global_init is not thread-safe before 7.84 and must run once before any handle is made.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct WebRequest::Handles {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    ~Handles() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }
};

WebRequest::WebRequest(const std::string& address, WebRequestOptions options)
    : curl_(std::make_unique<Handles>()), address_(address), options_(std::move(options)) {
    InitCurlOnce();
    curl_->multi = curl_multi_init();
    curl_->easy = curl_easy_init();
    if (!curl_->multi || !curl_->easy) {
        Finish("cannot start a web request");
        return;
    }
    CURL* e = curl_->easy;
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
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, curl_->errorBuffer);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Boarding");
    if (curl_multi_add_handle(curl_->multi, e) != CURLM_OK) Finish("cannot start a web request");
}

WebRequest::~WebRequest() = default;

std::size_t WebRequest::OnData(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const std::size_t bytes = size * count;
    // MAXFILESIZE catches answers that announce their length; this catches the ones that do not.
    if (request.body_.size() + bytes > request.options_.maxBytes) {
        request.tooLarge_ = true;
        return 0;  // curl stops the transfer with a write error
    }
    request.body_.append(data, bytes);
    return bytes;
}

bool WebRequest::Poll() {
    if (done_) return true;
    int running = 0;
    if (curl_multi_perform(curl_->multi, &running) != CURLM_OK) {
        Finish("the web request failed");
        return true;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(curl_->multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        const CURLcode result = message->data.result;
        curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status_);
        if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            Finish("the answer is larger than " + std::to_string(options_.maxBytes) + " bytes");
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            Finish(fmt::format("no complete answer within {:g} s", options_.timeoutSeconds));
        } else if (result != CURLE_OK) {
            const std::string detail =
                curl_->errorBuffer[0] ? curl_->errorBuffer : curl_easy_strerror(result);
            Finish(detail);
        } else if (status_ < 200 || status_ > 299) {
            Finish("HTTP status " + std::to_string(status_), /*keepBody=*/true);
        } else {
            Finish("");
        }
        return true;
    }
    return false;
}

void WebRequest::Finish(std::string error, bool keepBody) {
    done_ = true;
    error_ = std::move(error);
    if (!error_.empty() && !keepBody) body_.clear();
    // The handles hold sockets; give them back now rather than when the request object goes.
    curl_.reset();
}

}  // namespace platform

#endif  // __EMSCRIPTEN__

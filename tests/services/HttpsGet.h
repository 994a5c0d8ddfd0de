/*
 * Performs a whole HTTPS request inside one call and returns a filled Answer by value. The
 * callbacks append body and header data straight into that Answer while the transfer runs, and the
 * status and content type are read from the handle afterwards. A transfer that breaks midway can
 * therefore carry a status, a partial body and an error together.
 */
#pragma once
// One blocking GET with libcurl for the server tests, which need what the game's fetch does not show:
// the content type, a Range request and its Content-Range answer. Peer and host are checked against `ca`.

#include <curl/curl.h>
#include <strings.h>

#include <string>

namespace promo_testing {

struct Answer {
    long status = 0;
    std::string contentType, contentRange, body, error;
};

inline Answer HttpsGet(const std::string& address, const std::string& ca, const std::string& range = "") {
    Answer answer;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!range.empty()) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    // The unary plus turns the captureless lambda into a plain function pointer, which the
    // variadic curl_easy_setopt needs. Returning fewer bytes than given would abort the transfer.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* body) {
            static_cast<std::string*>(body)->append(data, size * count);
            return size * count;
        });
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.contentRange);
    curl_easy_setopt(
        curl, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
            const std::string line(data, size * count);
            const std::string name = "content-range:";
            // Header names ignore case. "Content-Range: bytes 0-3/10\r\n" is stored as "bytes
            // 0-3/10".
            if (line.size() > name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
                std::string value = line.substr(name.size());
                while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
                while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
                *static_cast<std::string*>(out) = value;
            }
            return size * count;
        });
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) answer.error = curl_easy_strerror(result);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    // The string belongs to the handle, so it is copied before the cleanup frees it.
    if (type != nullptr) answer.contentType = type;
    curl_easy_cleanup(curl);
    return answer;
}

}  // namespace promo_testing

// WebRequest in the browser: the page's fetch, polled once per frame like the desktop's transfer. The
// browser checks certificates itself (caFile is the desktop's own trust list and is not used here);
// redirects are refused, the timeout and the size limit hold as on the desktop.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/log/Log.h"
#include "platform/net/WebRequest.h"

// clang-format off
// Starts a fetch; returns its id. The outcome waits in Module.boardingFetches until taken.
EM_JS(int, web_fetch_start, (const char* address, double timeoutMs, double maxBytes), {
  const fetches = Module.boardingFetches = Module.boardingFetches || { next: 1, all: new Map() };
  const id = fetches.next++;
  const entry = { done: false, status: 0, error: "", body: "" };
  fetches.all.set(id, entry);
  const controller = new AbortController();
  entry.abort = () => controller.abort();
  const timer = setTimeout(() => { entry.timedOut = true; controller.abort(); }, timeoutMs);
  fetch(UTF8ToString(address), { redirect: "error", signal: controller.signal, credentials: "omit" })
    .then(async (response) => {
      entry.status = response.status;
      const text = await response.text();
      if (text.length > maxBytes) entry.error = "the answer is larger than " + maxBytes + " bytes";
      else entry.body = text;
      if (!entry.error && (response.status < 200 || response.status > 299)) entry.error = "HTTP status " + response.status;
    })
    .catch((e) => { entry.error = entry.timedOut ? "timeout" : String(e && e.message || e); })
    .finally(() => { clearTimeout(timer); entry.done = true; });
  return id;
});
// 0 while running; 1 when done (status in *status, error and body as fresh C strings for free()).
EM_JS(int, web_fetch_poll, (int id, int* status, char** error, char** body), {
  const entry = Module.boardingFetches.all.get(id);
  if (!entry || !entry.done) return 0;
  HEAP32[status >> 2] = entry.status;
  HEAPU32[error >> 2] = stringToNewUTF8(entry.error);
  HEAPU32[body >> 2] = stringToNewUTF8(entry.body);
  Module.boardingFetches.all.delete(id);
  return 1;
});
EM_JS(void, web_fetch_abort, (int id), {
  const entry = Module.boardingFetches && Module.boardingFetches.all.get(id);
  if (entry) { entry.abort(); Module.boardingFetches.all.delete(id); }
});
// clang-format on

namespace platform {

struct WebRequest::Handles {
    int id = 0;
    ~Handles() {
        if (id) web_fetch_abort(id);
    }
};

WebRequest::WebRequest(const std::string& address, WebRequestOptions options)
    : curl_(std::make_unique<Handles>()), address_(address), options_(std::move(options)) {
    const bool https = address_.rfind("https://", 0) == 0;
    const bool http = address_.rfind("http://", 0) == 0;
    if (!https && !(http && options_.allowPlainHttp)) {
        Finish("only https addresses are fetched");
        return;
    }
    curl_->id = web_fetch_start(address_.c_str(), std::ceil(options_.timeoutSeconds * 1000),
                                static_cast<double>(options_.maxBytes));
}

WebRequest::~WebRequest() = default;

bool WebRequest::Poll() {
    if (done_) return true;
    int status = 0;
    char* error = nullptr;
    char* body = nullptr;
    if (!web_fetch_poll(curl_->id, &status, &error, &body)) return false;
    curl_->id = 0;
    status_ = status;
    body_ = body;
    std::string problem = error;
    std::free(error);
    std::free(body);
    if (problem == "timeout")
        problem = fmt::format("no complete answer within {:g} s", options_.timeoutSeconds);
    Finish(problem, problem.rfind("HTTP status", 0) == 0);
    return true;
}

void WebRequest::Finish(std::string error, bool keepBody) {
    done_ = true;
    error_ = std::move(error);
    if (!error_.empty() && !keepBody) body_.clear();
    curl_.reset();
}

}  // namespace platform

#endif

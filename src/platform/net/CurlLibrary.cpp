// The desktop backend; the browser build fetches with the page's own fetch.
#ifndef __EMSCRIPTEN__

#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {
namespace {

// The runtime package's name first (the OpenSSL build the game is built against); the development
// link second.
constexpr const char* kNames[] = {"libcurl.so.4", "libcurl.so"};

struct Loaded {
    CurlLibrary table;
    bool ok = false;
    std::string why;
};

template <typename F>
bool Find(void* library, const char* name, F& into, std::string& why) {
    into = reinterpret_cast<F>(dlsym(library, name));
    if (!into && why.empty()) why = std::string("libcurl has no ") + name;
    return into != nullptr;
}

void Open(Loaded& out) {
    void* library = nullptr;
    for (const char* name : kNames)
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!library) {
        const char* error = dlerror();
        out.why = std::string("libcurl could not be opened: ") + (error ? error : "not found");
        return;
    }
    // Never closed: the network thread and the TLS library's own exit handlers outlive any request.
    CurlLibrary& t = out.table;
    bool all = Find(library, "curl_global_init", t.globalInit, out.why);
    all &= Find(library, "curl_easy_init", t.easyInit, out.why);
    all &= Find(library, "curl_easy_setopt", t.easySetopt, out.why);
    all &= Find(library, "curl_easy_getinfo", t.easyGetinfo, out.why);
    all &= Find(library, "curl_easy_strerror", t.easyStrerror, out.why);
    all &= Find(library, "curl_easy_cleanup", t.easyCleanup, out.why);
    all &= Find(library, "curl_multi_init", t.multiInit, out.why);
    all &= Find(library, "curl_multi_add_handle", t.multiAddHandle, out.why);
    all &= Find(library, "curl_multi_remove_handle", t.multiRemoveHandle, out.why);
    all &= Find(library, "curl_multi_perform", t.multiPerform, out.why);
    all &= Find(library, "curl_multi_poll", t.multiPoll, out.why);
    all &= Find(library, "curl_multi_wakeup", t.multiWakeup, out.why);
    all &= Find(library, "curl_multi_info_read", t.multiInfoRead, out.why);
    all &= Find(library, "curl_multi_cleanup", t.multiCleanup, out.why);
    if (!all) return;
    // Once, before any handle is made; under call_once, so no two threads run it (it is not thread-safe
    // before 7.84).
    if (t.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        out.why = "libcurl would not start";
        return;
    }
    out.ok = true;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(std::string* why) {
    static Loaded loaded;
    static std::once_flag once;
    std::call_once(once, [] { Open(loaded); });
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace platform

#endif  // __EMSCRIPTEN__

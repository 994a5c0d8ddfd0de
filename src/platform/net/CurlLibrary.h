#pragma once
// libcurl, opened at the first web request rather than linked into the game: the library and the thirty
// others it pulls in (TLS, HTTP/2, Kerberos, LDAP, SSH, IDN) cost several megabytes of every run, and a
// run that never fetches (no promotion server in its settings, most tests) should not map them. curl's
// headers give the types; the functions come from the shared library at run time. Load may be called
// from any thread; the table lives until the process ends.

#include <curl/curl.h>

#include <string>

namespace platform {

struct CurlLibrary {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_poll) multiPoll = nullptr;
    decltype(&::curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;

    /// The library, opened, its functions found and curl_global_init run on the first call (which takes
    /// as long as the loading does); nullptr when it is not installed, lacks a function or would not
    /// start, with the reason in `why`.
    static const CurlLibrary* Load(std::string* why = nullptr);
};

}  // namespace platform

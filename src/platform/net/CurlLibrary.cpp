// The desktop backend; the browser build fetches with the page's own fetch.
#ifndef __EMSCRIPTEN__

#include "platform/net/CurlLibrary.h"

#include "platform/library/RuntimeLibrary.h"

namespace platform {

const CurlLibrary* CurlLibrary::Load(std::string* why) {
    return LoadOnce<CurlLibrary>(
        [](CurlLibrary& t) {
            // The runtime package's name (the OpenSSL build the game is built against) first; the
            // development link second.
            RuntimeLibrary library({"libcurl.so.4", "libcurl.so"}, "libcurl");
            library.Find("curl_global_init", t.globalInit);
            library.Find("curl_easy_init", t.easyInit);
            library.Find("curl_easy_setopt", t.easySetopt);
            library.Find("curl_easy_getinfo", t.easyGetinfo);
            library.Find("curl_easy_strerror", t.easyStrerror);
            library.Find("curl_easy_cleanup", t.easyCleanup);
            library.Find("curl_multi_init", t.multiInit);
            library.Find("curl_multi_add_handle", t.multiAddHandle);
            library.Find("curl_multi_remove_handle", t.multiRemoveHandle);
            library.Find("curl_multi_perform", t.multiPerform);
            library.Find("curl_multi_poll", t.multiPoll);
            library.Find("curl_multi_wakeup", t.multiWakeup);
            library.Find("curl_multi_info_read", t.multiInfoRead);
            library.Find("curl_multi_cleanup", t.multiCleanup);
            // Once, before any handle is made, and under LoadOnce's once-only call: it is not
            // thread-safe before 7.84.
            if (library.why().empty() && t.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
                library.Fail("libcurl would not start");
            return library.why();
        },
        why);
}

}  // namespace platform

#endif  // __EMSCRIPTEN__

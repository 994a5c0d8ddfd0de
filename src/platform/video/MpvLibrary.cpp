// The desktop backend; the browser build plays videos with the page's own video element.
#ifndef __EMSCRIPTEN__

#include "platform/video/MpvLibrary.h"

#include "platform/library/RuntimeLibrary.h"

namespace platform {

// Fills a table of mpv function pointers through the lambda handed to LoadOnce: it opens the
// shared library under the names given, looks up each function by its C symbol and returns the
// library's account of what went wrong. The video player reaches mpv only through this table.
const MpvLibrary* MpvLibrary::Load(std::string* why) {
    return LoadOnce<MpvLibrary>(
        [](MpvLibrary& t) {
            // The runtime package's name first; the development link second.
            RuntimeLibrary library({"libmpv.so.2", "libmpv.so"}, "libmpv");
            // The symbol is plain text, so the compiler cannot check it against the field: a
            // mismatched pair would build and then call through the wrong signature.
            library.Find("mpv_create", t.create);
            library.Find("mpv_set_option_string", t.setOptionString);
            library.Find("mpv_initialize", t.initialize);
            library.Find("mpv_command_async", t.commandAsync);
            library.Find("mpv_set_property_async", t.setPropertyAsync);
            library.Find("mpv_wait_event", t.waitEvent);
            library.Find("mpv_error_string", t.errorString);
            library.Find("mpv_terminate_destroy", t.terminateDestroy);
            library.Find("mpv_render_context_create", t.renderContextCreate);
            library.Find("mpv_render_context_set_update_callback", t.renderContextSetUpdateCallback);
            library.Find("mpv_render_context_update", t.renderContextUpdate);
            library.Find("mpv_render_context_render", t.renderContextRender);
            library.Find("mpv_render_context_free", t.renderContextFree);
            return library.why();
        },
        why);
}

}  // namespace platform

#endif  // __EMSCRIPTEN__

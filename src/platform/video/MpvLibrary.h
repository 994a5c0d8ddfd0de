#pragma once
// libmpv, opened when the first video is about to play rather than linked into the game: the library and
// the two hundred others it pulls in cost a tenth of a second and most of the memory of a run that never
// plays a video (headless runs, tests). mpv's headers give the types; the functions come from the shared
// library at run time. Load may be called from any thread; the table lives until the process ends.

#include <mpv/client.h>
#include <mpv/render.h>

#include <string>

namespace platform {

struct MpvLibrary {
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_set_option_string) setOptionString = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_command_async) commandAsync = nullptr;
    decltype(&::mpv_set_property_async) setPropertyAsync = nullptr;
    decltype(&::mpv_wait_event) waitEvent = nullptr;
    decltype(&::mpv_error_string) errorString = nullptr;
    decltype(&::mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&::mpv_render_context_create) renderContextCreate = nullptr;
    decltype(&::mpv_render_context_set_update_callback) renderContextSetUpdateCallback = nullptr;
    decltype(&::mpv_render_context_update) renderContextUpdate = nullptr;
    decltype(&::mpv_render_context_render) renderContextRender = nullptr;
    decltype(&::mpv_render_context_free) renderContextFree = nullptr;

    /// The library, opened and its functions found on the first call (which takes as long as the
    /// loading does); nullptr when it is not installed or lacks a function, with the reason in `why`.
    static const MpvLibrary* Load(std::string* why = nullptr);
};

}  // namespace platform

// The desktop backend; the browser build plays videos with the page's own video element.
#ifndef __EMSCRIPTEN__

#include "platform/video/MpvLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {
namespace {

// The runtime package's name first; the development link second.
constexpr const char* kNames[] = {"libmpv.so.2", "libmpv.so"};

struct Loaded {
    MpvLibrary table;
    bool ok = false;
    std::string why;
};

template <typename F>
bool Find(void* library, const char* name, F& into, std::string& why) {
    into = reinterpret_cast<F>(dlsym(library, name));
    if (!into && why.empty()) why = std::string("libmpv has no ") + name;
    return into != nullptr;
}

void Open(Loaded& out) {
    void* library = nullptr;
    for (const char* name : kNames)
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!library) {
        const char* error = dlerror();
        out.why = std::string("libmpv could not be opened: ") + (error ? error : "not found");
        return;
    }
    // Never closed: mpv's threads may outlive any one player.
    MpvLibrary& t = out.table;
    bool all = Find(library, "mpv_create", t.create, out.why);
    all &= Find(library, "mpv_set_option_string", t.setOptionString, out.why);
    all &= Find(library, "mpv_initialize", t.initialize, out.why);
    all &= Find(library, "mpv_command_async", t.commandAsync, out.why);
    all &= Find(library, "mpv_set_property_async", t.setPropertyAsync, out.why);
    all &= Find(library, "mpv_wait_event", t.waitEvent, out.why);
    all &= Find(library, "mpv_error_string", t.errorString, out.why);
    all &= Find(library, "mpv_terminate_destroy", t.terminateDestroy, out.why);
    all &= Find(library, "mpv_render_context_create", t.renderContextCreate, out.why);
    all &= Find(library, "mpv_render_context_set_update_callback", t.renderContextSetUpdateCallback, out.why);
    all &= Find(library, "mpv_render_context_update", t.renderContextUpdate, out.why);
    all &= Find(library, "mpv_render_context_render", t.renderContextRender, out.why);
    all &= Find(library, "mpv_render_context_free", t.renderContextFree, out.why);
    out.ok = all;
}

}  // namespace

const MpvLibrary* MpvLibrary::Load(std::string* why) {
    static Loaded loaded;
    static std::once_flag once;
    std::call_once(once, [] { Open(loaded); });
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace platform

#endif  // __EMSCRIPTEN__

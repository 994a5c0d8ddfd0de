// A page always draws into its canvas: the browser build has no offscreen context (its pictures are
// taken by the browser, see tests/web).
#ifdef __EMSCRIPTEN__

#include "platform/window/OffscreenContext.h"

namespace platform {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* why) {
    if (why) *why = "no offscreen drawing in a browser";
    return nullptr;
}

OffscreenContext::~OffscreenContext() = default;

std::string OffscreenContext::rendererName() const { return "WebGL 2"; }

}  // namespace platform

#endif

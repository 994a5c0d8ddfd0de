// The desktop backend; the browser build compiles OffscreenContext_web.cpp in its place.
#ifndef __EMSCRIPTEN__

#include "platform/window/OffscreenContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/log/Log.h"

namespace platform {
namespace {

// Desktop GL 3.3 core first; a GLES 3.0 context also runs our shaders.
void RequestContext(bool es) {
    // Drops whatever attributes an earlier window or attempt asked for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* why) {
    auto fail = [&](std::string text) -> std::unique_ptr<OffscreenContext> {
        if (why) *why = text;
        Log::Error("no offscreen drawing: {}", text);
        return nullptr;
    };
    // The offscreen driver is forced even when the environment names another: a headless run must
    // never open a window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("SDL offscreen video: ") + SDL_GetError());

    // Made only after video has started, because its destructor quits video on every way out from
    // here.
    std::unique_ptr<OffscreenContext> self(new OffscreenContext);
    for (bool es : {false, true}) {
        // SDL reads the attributes when it creates the window, so they are set first and each
        // attempt gets a new window.
        RequestContext(es);
        self->window_ = SDL_CreateWindow("boarding", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!self->window_) continue;
        self->context_ = SDL_GL_CreateContext(self->window_);
        if (self->context_) break;
        SDL_DestroyWindow(self->window_);
        self->window_ = nullptr;
    }
    if (!self->context_) {
        // Copied before the reset, since tearing down the window and video may change SDL's error
        // text.
        std::string error = SDL_GetError();
        self.reset();
        return fail("no GL 3.3 or GLES 3.0 context: " + error);
    }
    SDL_GL_MakeCurrent(self->window_, self->context_);
    Log::Info("offscreen drawing with {}", self->rendererName());
    return self;
}

OffscreenContext::~OffscreenContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string OffscreenContext::rendererName() const {
    // Gives null when no context is current, which becomes an empty name.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace platform

#endif  // __EMSCRIPTEN__

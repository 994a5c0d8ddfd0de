/*
 * Opens the SDL window with its GL context and keeps the scene's input in step with it. Open
 * starts video, makes the window and the context, then measures them; after that the loop calls
 * PumpEvents to pass waiting events to the translator and Present to swap the buffers. UpdateSizes
 * is the one place that stores sizes: it works out the game's column and passes everything on to
 * the translator, at opening and on each size change.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Must run before SDL_CreateWindow, which picks the window's pixel format from these attributes.
void RequestContext() {
    SDL_GL_ResetAttributes();
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // Depth and antialiasing live in the renderer's own buffers; the window only shows the result.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(Scene& scene, const Settings& settings) {
    // The translator makes the first finger the mouse itself; SDL's copies of either would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android then delivers the back button as a key event, which the translator can turn into
    // Key::Back, instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("no window: SDL video does not start: {}", SDL_GetError());
        return nullptr;
    }
    // Made after video has started, so its destructor matches that start. The early returns below
    // rely on it to free whatever exists by then.
    std::unique_ptr<Window> self(new Window(scene, settings.widestAspect));
    RequestContext();
    self->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!self->window_) {
        Log::Error("no window: {}", SDL_GetError());
        return nullptr;
    }
    self->context_ = SDL_GL_CreateContext(self->window_);
    if (!self->context_) {
        Log::Error("no GL 3.3 context for the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(self->window_, self->context_);
    SDL_GL_SetSwapInterval(0);
    float dpi = 0;
    // When the display reports no usable density, Input keeps the value it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(self->window_), &dpi, nullptr, nullptr) == 0 && dpi > 0)
        scene.input().dpi = dpi;
    // Size events tell only of later changes; without this first call the translator would go on
    // with its default 540x960.
    self->UpdateSizes();
    Log::Info("window {}x{} ({}x{} pixels, the game in {} from x {})", settings.width, settings.height,
              self->drawableWidth_, self->drawableHeight_, self->gameWidth_, self->gameLeft_);
    return self;
}

// The context goes before the window it was made for, and video last. Either pointer may be null
// when Open gave up halfway.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns the whole width when the drawable is narrow enough or the aspect is 0 or less. For
// 1920x1080 at 9/16 the width is 607.5, rounded to 608, and the left edge is (1920 - 608) / 2 =
// 656. An odd remainder puts the extra pixel on the right.
Window::Column Window::GameColumn(int drawableWidth, int drawableHeight, float widestAspect) {
    const int w = std::max(1, drawableWidth), h = std::max(1, drawableHeight);
    if (widestAspect <= 0 || static_cast<float>(w) <= static_cast<float>(h) * widestAspect) return {0, w};
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * widestAspect)));
    return {(w - width) / 2, width};
}

// The window's own size and the drawable's differ on high-density screens, so both are read. The
// column is at least 1 wide, so the translator's column stays on even when it covers the whole
// drawable.
void Window::UpdateSizes() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    events_.SetSizes(w, h, drawableWidth_, drawableHeight_);
    const Column column = GameColumn(drawableWidth_, drawableHeight_, widestAspect_);
    gameLeft_ = column.left;
    gameWidth_ = column.width;
    events_.SetGameColumn(gameLeft_, gameWidth_);
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Sizes are renewed before the event is passed on, so pointer events later in the same
        // queue are already scaled to the new size.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            UpdateSizes();
        events_.Translate(event);
    }
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

// Replaces any earlier hooks; an empty function switches one off. They run inside PumpEvents,
// while the event that changed the state is being translated.
void Window::SetSleepHooks(std::function<void()> onSleep, std::function<void()> onWake) {
    events_.onSleep = std::move(onSleep);
    events_.onWake = std::move(onWake);
}

}  // namespace platform

#pragma once
// The game's window on a desktop or a phone: SDL2 with an OpenGL 3.3 core context (GLES 3.0 on
// phones), portrait, resizable, at full pixel density. Vsync is off because the frame loop keeps the
// frame cap itself. PumpEvents feeds the scene's input through an EventTranslator and keeps Input's
// screen size equal to the drawable size in pixels. Main thread only; one window per process.

#include <functional>
#include <memory>
#include <string>

#include "platform/window/EventTranslator.h"

struct SDL_Window;

namespace platform {

class Scene;

class Window {
public:
    struct Settings {
        std::string title = "Boarding";
        int width = 540, height = 960;  ///< SDL's units (points on high-density screens)
    };

    /// Opens the window with its context current; nullptr (one log line) when there is no display or
    /// no GL 3.3 context.
    static std::unique_ptr<Window> Open(Scene& scene, const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Reads every waiting event into the scene (see EventTranslator).
    void PumpEvents();
    /// Shows the frame just drawn.
    void Present();
    /// Minimised or in the background: the loop sleeps instead of running frames.
    bool asleep() const { return events_.asleep(); }

    /// Run when the app goes to sleep and when it wakes, after and before the game's pause notice
    /// (the audio device pauses here).
    void SetSleepHooks(std::function<void()> onSleep, std::function<void()> onWake);

    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

private:
    explicit Window(Scene& scene) : events_(scene) {}
    void UpdateSizes();

    EventTranslator events_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableWidth_ = 0, drawableHeight_ = 0;
};

}  // namespace platform

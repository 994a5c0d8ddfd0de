#pragma once
// The game's window on a desktop or a phone: SDL2 with an OpenGL 3.3 core context (GLES 3.0 on
// phones), portrait, resizable, at full pixel density. Vsync is off because the frame loop keeps the
// frame cap itself. PumpEvents feeds the scene's input through an EventTranslator and keeps Input's
// screen size equal to the game's area in pixels: the whole drawable, or on a window wider than the
// game's widest aspect a centred column of that aspect (the renderer fills the rest with side bars).
// Main thread only; one window per process.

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
        int width = 540, height = 960;      ///< SDL's units (points on high-density screens)
        float widestAspect = 9.0f / 16.0f;  ///< width / height of the game's column at most; 0: any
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
    /// The game's area in drawable pixels: from x = gameLeft(), gameWidth() wide, the full height.
    int gameLeft() const { return gameLeft_; }
    int gameWidth() const { return gameWidth_; }

    /// The column of a drawable of this size: {left, width}.
    struct Column {
        int left = 0, width = 0;
    };
    static Column GameColumn(int drawableWidth, int drawableHeight, float widestAspect);

private:
    Window(Scene& scene, float widestAspect) : events_(scene), widestAspect_(widestAspect) {}
    void UpdateSizes();

    EventTranslator events_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    float widestAspect_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int gameLeft_ = 0, gameWidth_ = 0;
};

}  // namespace platform

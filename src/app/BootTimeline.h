#pragma once
// `--timeline`: one line on stderr, stamped with the seconds since the process started, at each moment
// a player waits for in a window: the window open, the scene built, the first frame shown, the world
// made behind the loading screen, the main menu up, the loading screen gone (the menu can be touched
// from the next frame), the promotion clip asked for and its first picture, and every frame that took
// longer than a frame at 30 fps. Off, it costs the loop nothing but one test a frame. It reads the
// scene as the game leaves it and changes nothing, so a run with it plays exactly as one without.

#include <chrono>
#include <cstdio>
#include <string_view>

namespace app {

class BootTimeline {
public:
    /// `out` null: off.
    explicit BootTimeline(std::FILE* out);

    bool on() const { return out_ != nullptr; }
    /// A moment of the start-up, written as it happens.
    void Mark(std::string_view what);
    /// Once a frame: as the scene's frame starts, as the drawn picture goes to the window, and after it
    /// went; a slow frame's line splits its time into the scene's work (drawing included) and the wait
    /// for the window to take the picture.
    void FrameStarts();
    void Presenting();
    void FrameShown();

    /// Seconds since the process started (its exec, so the loader's work on the libraries counts).
    double SinceStart() const;

private:
    void Watch();

    using Clock = std::chrono::steady_clock;
    std::FILE* out_;
    double startOffset_ = 0;  ///< steady-clock seconds at the process's start
    Clock::time_point lastFrame_{}, frameStart_{}, presenting_{};
    long frames_ = 0;
    bool worldMade_ = false, menuUp_ = false, loadingGone_ = false, menuTouchable_ = false;
    bool clipAsked_ = false, clipShown_ = false;
    double worstSinceClip_ = 0;
    long framesSinceClip_ = 0;
};

}  // namespace app

#pragma once
// Turns SDL's events into the scene's input and notices, with no window of its own (so tests can
// push events straight in):
// - mouse: positions in drawable pixels, origin bottom left; buttons left 0, right 1, middle 2;
// - touches: SDL fingers become touches with small ids (0, 1, ... reused as fingers lift); the first
//   finger down also drives the mouse as the primary pointer. SDL's own mouse events made from
//   touches are dropped, so that finger is never seen twice;
// - keys: Escape and the Android back key are Key::Back; arrows, WASD, space and return;
//   repeats are dropped; the wheel goes to InjectWheel in notches;
// - minimising, losing focus or going to the background sends the pause notice once (and its end when
//   none of them holds any more); while minimised or in the background the app sleeps, and the
//   onSleep/onWake hooks run after the notice (pausing) and before it (resuming);
// - a cancelled touch (FingerCanceledEvent(), pushed by a platform layer that knows of cancels ahead of
//   SDL, which reports them as lifts) ends as Canceled, and so does the primary pointer's press when it
//   was that finger; losing focus, minimising or going to the background cancels every touch and
//   mouse press held, as nothing will be let go there;
// - quitting asks the scene to quit.
// Main thread only. The header names SDL_Event only as an opaque type, so including it brings no SDL
// header along; the window's source and the tests that feed events include SDL themselves.

#include <cstdint>
#include <functional>
#include <map>

#include "platform/math/Vec2.h"

union SDL_Event;

namespace platform {

class Scene;

class EventTranslator {
public:
    explicit EventTranslator(Scene& scene) : scene_(scene) {}

    /// The window's size in SDL's units and its drawable size in pixels; also sets Input's screen.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// The game draws in a column of the drawable, `width` pixels from `left` (width 0: all of it).
    /// Input's screen is the column, pointer positions are counted from its left edge, and presses
    /// beside it (on the side bars) are dropped.
    void SetGameColumn(int left, int width);
    void Translate(const SDL_Event& event);
    /// The SDL event type (registered on first use) that cancels the finger in `tfinger.fingerId`: its
    /// later SDL_FINGERUP is then dropped.
    static std::uint32_t FingerCanceledEvent();

    bool paused() const { return minimised_ || unfocused_ || background_; }
    /// Minimised or in the background: the loop should sleep rather than run frames.
    bool asleep() const { return minimised_ || background_; }

    std::function<void()> onSleep;  ///< e.g. pause the audio device
    std::function<void()> onWake;

private:
    void Mouse(const SDL_Event& event);
    void Finger(const SDL_Event& event);
    void Keyboard(const SDL_Event& event);
    void WindowState(const SDL_Event& event);
    void SetState(bool& flag, bool on);
    void CancelFinger(std::int64_t finger);
    void CancelPresses();
    Vec2 WindowToPixels(float x, float y) const;
    Vec2 FingerToPixels(float x, float y) const;
    using FingerId = std::int64_t;  // SDL_FingerID
    int AcquireId(FingerId finger);
    bool BesideColumn(Vec2 p) const { return columnWidth_ > 0 && (p.x < 0 || p.x >= columnWidth_); }
    void UpdateScreen();

    Scene& scene_;
    int windowWidth_ = 540, windowHeight_ = 960;
    int drawableWidth_ = 540, drawableHeight_ = 960;
    int columnLeft_ = 0, columnWidth_ = 0;
    std::map<FingerId, int> fingers_;  // SDL finger -> touch id
    bool primaryDown_ = false;
    FingerId primary_ = 0;
    bool minimised_ = false, unfocused_ = false, background_ = false;
};

}  // namespace platform

#pragma once
// This frame's input: the pointer (mouse, or the first touch on a touch screen), touches with phases and
// movement, keys, the wheel and named axes. Devices and tests feed it through the Inject* calls; the
// events queue up and are applied together at the next frame's input phase (BeginFrame). A press and
// its release never land in the same frame: the release waits for the next one, so every press is seen.
// Positions are screen pixels, origin at the bottom left, y up. Main thread only.

#include <deque>
#include <string_view>
#include <vector>

#include "platform/math/Vec2.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  ///< movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Back, Left, Right, Up, Down, W, A, S, D, Space, Return, Count };

class Input {
public:
    static constexpr int kMouseButtons = 3;
    /// One wheel notch reads as this much on "Mouse ScrollWheel".
    static constexpr float kWheelNotch = 0.1f;

    // --- reading ---
    Vec2 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const { return Valid(button) && held_[button]; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && down_[button]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && up_[button]; }
    /// The button's press ended this frame without being let go (the touch behind it was cancelled:
    /// a system gesture, a call, the window losing focus). GetMouseButtonUp is true as well, so that
    /// whatever only tracks held or not still sees the press end; nothing should act on it as a release.
    bool GetMouseButtonCanceled(int button) const { return Valid(button) && canceled_[button]; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetKey(Key k) const { return keyHeld_[Index(k)]; }
    bool GetKeyDown(Key k) const { return keyDown_[Index(k)]; }
    bool GetKeyUp(Key k) const { return keyUp_[Index(k)]; }
    /// Takes this frame's press of `k` for whatever covers the screen (an ad): later readers in the frame
    /// see no press. The key stays held; its release is reported as usual.
    void TakeKeyDown(Key k) { keyDown_[Index(k)] = false; }
    /// "Mouse ScrollWheel" (wheel movement this frame), "Horizontal" and "Vertical" (arrow keys and
    /// WASD, -1 to 1), "Mouse X" and "Mouse Y" (pointer movement in pixels); 0 for any other name.
    float GetAxis(std::string_view name) const;

    /// Set by the interface toolkit in the input phase: the primary pointer's current press began over
    /// an interface element, so pointer picking in the world leaves it alone until it is released.
    bool pointerOverInterface = false;

    // --- the screen the positions refer to ---
    int screenWidth = 540;
    int screenHeight = 960;
    float dpi = 160;
    void SetScreenSize(int w, int h) { screenWidth = w, screenHeight = h; }

    // --- injection ---
    void InjectMouseMove(Vec2 position);
    void InjectMouseButton(int button, bool down);
    void InjectWheel(float notches);
    void InjectTouchDown(int fingerId, Vec2 position);
    void InjectTouchMove(int fingerId, Vec2 position);
    void InjectTouchUp(int fingerId, Vec2 position);
    /// The touch ends where it last was, in the Canceled phase; unknown fingers are ignored.
    void InjectTouchCancel(int fingerId);
    /// The button's press ends as cancelled (see GetMouseButtonCanceled); a button not held is ignored.
    void InjectMouseButtonCancel(int button);
    void InjectKey(Key key, bool down);
    /// Queued events not yet applied.
    bool HasPendingEvents() const { return !queue_.empty(); }

    /// Applies the queued events (the frame's input phase).
    void BeginFrame();

private:
    enum class EventKind {
        MouseMove,
        MouseButton,
        MouseCancel,
        Wheel,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Key
    };
    struct Event {
        EventKind kind;
        int code = 0;  // button, finger or key
        bool down = false;
        Vec2 position;
        float amount = 0;
    };

    static bool Valid(int button) { return button >= 0 && button < kMouseButtons; }
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    void ResetFrameFlags();
    bool Apply(const Event& e);  // false: the event must wait for the next frame
    Touch* FindTouch(int fingerId);

    std::deque<Event> queue_;
    Vec2 mousePosition_;
    Vec2 mouseDelta_;
    float wheel_ = 0;
    bool held_[kMouseButtons] = {}, down_[kMouseButtons] = {}, up_[kMouseButtons] = {};
    bool canceled_[kMouseButtons] = {};
    bool keyHeld_[static_cast<size_t>(Key::Count)] = {};
    bool keyDown_[static_cast<size_t>(Key::Count)] = {};
    bool keyUp_[static_cast<size_t>(Key::Count)] = {};
    std::vector<Touch> touches_;
};

}  // namespace platform

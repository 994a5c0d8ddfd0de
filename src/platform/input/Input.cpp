/*
 * Injected events are only appended to queue_; the state that readers see changes in BeginFrame,
 * which clears the one-frame flags and movement and then passes events to Apply from the front.
 * Apply returns false when an event would hide a change this frame still has to show. That ends
 * the frame's input, and the event stays queued with everything behind it, so mouse, touch and key
 * events keep their order.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace platform {

float Input::GetAxis(std::string_view name) const {
    // Opposite directions cancel out: Right with A gives 1 - 1 = 0, while Right with D still gives
    // 1.
    auto key = [this](Key a, Key b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    if (name == "Mouse ScrollWheel") return wheel_;
    if (name == "Horizontal") return key(Key::Right, Key::D) - key(Key::Left, Key::A);
    if (name == "Vertical") return key(Key::Up, Key::W) - key(Key::Down, Key::S);
    if (name == "Mouse X") return mouseDelta_.x;
    if (name == "Mouse Y") return mouseDelta_.y;
    return 0;
}

// A button number out of range is queued like any other and dropped later by Apply.
void Input::InjectMouseMove(Vec2 p) { queue_.push_back({EventKind::MouseMove, 0, false, p}); }
void Input::InjectMouseButton(int b, bool down) { queue_.push_back({EventKind::MouseButton, b, down, {}}); }
void Input::InjectMouseButtonCancel(int b) { queue_.push_back({EventKind::MouseCancel, b, false, {}}); }
void Input::InjectWheel(float notches) { queue_.push_back({EventKind::Wheel, 0, false, {}, notches}); }
void Input::InjectTouchDown(int id, Vec2 p) { queue_.push_back({EventKind::TouchDown, id, true, p}); }
void Input::InjectTouchMove(int id, Vec2 p) { queue_.push_back({EventKind::TouchMove, id, true, p}); }
void Input::InjectTouchUp(int id, Vec2 p) { queue_.push_back({EventKind::TouchUp, id, false, p}); }
void Input::InjectTouchCancel(int id) { queue_.push_back({EventKind::TouchCancel, id, false, {}}); }
void Input::InjectKey(Key k, bool down) { queue_.push_back({EventKind::Key, static_cast<int>(k), down, {}}); }

void Input::BeginFrame() {
    // Must come before Apply, which reads the down and up flags as "already changed this frame";
    // stale flags would hold the same event back again.
    ResetFrameFlags();
    while (!queue_.empty()) {
        // Stops instead of skipping ahead. With press, release, move queued, the first frame
        // applies the press, and the move waits behind the release for the second.
        if (!Apply(queue_.front())) break;
        queue_.pop_front();
    }
}

void Input::ResetFrameFlags() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    std::fill(std::begin(canceled_), std::end(canceled_), false);
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    mouseDelta_ = {};
    wheel_ = 0;
    // Touches that ended were visible for one frame; the rest rest until they move.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Runs after the erase, since overwriting the phase first would make ended touches look like
    // resting ones and keep them in the list.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

// The pointer goes into touches_, so it holds only until a touch is added or erased.
Touch* Input::FindTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](auto& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

bool Input::Apply(const Event& e) {
    switch (e.kind) {
        case EventKind::MouseMove:
            // Summed over the frame's moves: from x 10 to 14 to 20 gives 10.
            mouseDelta_ += e.position - mousePosition_;
            mousePosition_ = e.position;
            return true;
        case EventKind::Wheel:
            wheel_ += e.amount * kWheelNotch;
            return true;
        case EventKind::MouseButton:
            if (!Valid(e.code)) return true;
            if (e.down == held_[e.code]) return true;
            // One change per button and frame, so press, release, press takes three frames.
            if (down_[e.code] || up_[e.code]) return false;
            held_[e.code] = e.down;
            (e.down ? down_ : up_)[e.code] = true;
            return true;
        case EventKind::MouseCancel:
            if (!Valid(e.code) || !held_[e.code]) return true;
            // Checking down_ is enough: a button still held cannot have gone up this frame, as a
            // new press would have waited.
            if (down_[e.code]) return false;  // the press is seen first, as with a release
            held_[e.code] = false;
            up_[e.code] = canceled_[e.code] = true;
            return true;
        case EventKind::Key: {
            size_t k = static_cast<size_t>(e.code);
            if (e.down == keyHeld_[k]) return true;
            if (keyDown_[k] || keyUp_[k]) return false;
            keyHeld_[k] = e.down;
            (e.down ? keyDown_ : keyUp_)[k] = true;
            return true;
        }
        case EventKind::TouchDown: {
            // An id that ended this frame is free again only next frame.
            if (Touch* t = FindTouch(e.code))
                return t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
            touches_.push_back({e.code, e.position, {}, TouchPhase::Began});
            return true;
        }
        case EventKind::TouchMove: {
            Touch* t = FindTouch(e.code);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that began this frame stays Began though it moves: down at x 10, then 15,
            // reads Began with a delta of 5.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return true;
        }
        case EventKind::TouchUp: {
            Touch* t = FindTouch(e.code);
            if (!t) return true;
            if (t->phase == TouchPhase::Began) return false;  // let the press be seen first
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            return true;
        }
        case EventKind::TouchCancel: {
            Touch* t = FindTouch(e.code);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            if (t->phase == TouchPhase::Began) return false;
            t->phase = TouchPhase::Canceled;
            return true;
        }
    }
    return true;
}

}  // namespace platform

/*
 * Sorts SDL events by type and injects them into the scene's Input as mouse, touch, wheel or key
 * input, or turns them into pause, sleep and quit notices. Positions are first brought to drawable
 * pixels counted from the game column's left edge, with y upwards, so they depend on the last
 * sizes and column set. The finger map and the primary pointer tie later moves, lifts and cancels
 * to the press that began them. Three window flags meet in SetState, which acts only when their
 * combined result changes.
 */
#include "platform/window/EventTranslator.h"

#include <SDL_events.h>
#include <SDL_touch.h>

#include <algorithm>
#include <type_traits>

#include "platform/scene/Scene.h"

// The header spells the type out because it includes no SDL header. This stops the build if SDL's
// differs, before finger ids could be converted silently on their way into the map.
static_assert(std::is_same_v<SDL_FingerID, std::int64_t>, "EventTranslator.h keeps fingers as int64");

namespace platform {
namespace {

// Buttons as the game counts them: left, right, middle.
int ButtonIndex(Uint8 sdlButton) {
    // SDL numbers the middle button before the right one, so the mapping is written out. Other
    // buttons, such as the side ones, give -1 and Mouse drops them.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Letters by their place on the keyboard, so WASD sits under the left hand on any layout.
bool KeyOf(const SDL_Keysym& key, platform::Key& out) {
    // Back goes by the key's meaning before the switch looks at places, so a layout that puts
    // Escape on another key is followed.
    if (key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK || key.scancode == SDL_SCANCODE_AC_BACK) {
        out = Key::Back;
        return true;
    }
    switch (key.scancode) {
        case SDL_SCANCODE_LEFT:
            out = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            out = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            out = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            out = Key::Down;
            return true;
        case SDL_SCANCODE_W:
            out = Key::W;
            return true;
        case SDL_SCANCODE_A:
            out = Key::A;
            return true;
        case SDL_SCANCODE_S:
            out = Key::S;
            return true;
        case SDL_SCANCODE_D:
            out = Key::D;
            return true;
        case SDL_SCANCODE_SPACE:
            out = Key::Space;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            out = Key::Return;
            return true;
        default:
            return false;
    }
}

}  // namespace

void EventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // WindowToPixels divides by the window's size, so a size of 0 is raised to 1.
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
    UpdateScreen();
}

void EventTranslator::SetGameColumn(int left, int width) {
    // A width of 0 or less means the whole drawable. The left edge is subtracted from positions
    // even then, so it has to be 0 as well.
    columnLeft_ = std::max(0, left);
    columnWidth_ = std::max(0, width);
    UpdateScreen();
}

void EventTranslator::UpdateScreen() {
    scene_.input().SetScreenSize(columnWidth_ > 0 ? columnWidth_ : drawableWidth_, drawableHeight_);
}

// With a 540x960 window, a 1080x1920 drawable and a column starting at 100, the point (270, 240)
// becomes x = 270 * 2 - 100 = 440 and y = 1920 - 240 * 2 = 1440.
Vec2 EventTranslator::WindowToPixels(float x, float y) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    return {x * sx - static_cast<float>(columnLeft_), static_cast<float>(drawableHeight_) - y * sy};
}

// SDL gives fingers as fractions of the window, so the window's size plays no part: (0.5, 0.25) on
// a 1080x1920 drawable with the column at 100 also gives (440, 1440).
Vec2 EventTranslator::FingerToPixels(float x, float y) const {
    return {x * static_cast<float>(drawableWidth_) - static_cast<float>(columnLeft_),
            (1 - y) * static_cast<float>(drawableHeight_)};
}

std::uint32_t EventTranslator::FingerCanceledEvent() {
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

void EventTranslator::Translate(const SDL_Event& event) {
    // The type is handed out at run time, so it cannot be a case label below.
    if (event.type == FingerCanceledEvent()) {
        CancelFinger(event.tfinger.fingerId);
        return;
    }
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            Mouse(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Keyboard(event);
            break;
        case SDL_WINDOWEVENT:
            WindowState(event);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        // The second of these two events finds the flag already set and changes nothing.
        case SDL_APP_DIDENTERBACKGROUND:
            SetState(background_, true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            break;  // still covered until it is in front
        case SDL_APP_DIDENTERFOREGROUND:
            SetState(background_, false);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            scene_.Quit();
            break;
        default:
            break;
    }
}

void EventTranslator::Mouse(const SDL_Event& e) {
    Input& input = scene_.input();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input.InjectMouseMove(
                WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int button = ButtonIndex(e.button.button);
            if (button < 0) return;
            const Vec2 p = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // Only the press is dropped beside the column. A release there still goes through, or
            // a drag that ends on a side bar would leave the button held.
            if (e.type == SDL_MOUSEBUTTONDOWN && BesideColumn(p)) return;
            // The pointer moves first, so that the button changes at this event's position and not
            // at the last one seen.
            input.InjectMouseMove(p);
            input.InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // The precise value keeps fractions of a notch; the whole count serves when it is 0. A
            // flipped wheel reports the opposite sign, so 0.5 becomes -0.5.
            float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0) input.InjectWheel(notches);
            return;
        }
        default:
            return;
    }
}

// A finger already in the map keeps its id. With ids 0 and 2 held, a new finger gets 1.
int EventTranslator::AcquireId(FingerId finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // The lowest id no finger holds, as phones number their touches.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& held) { return held.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

void EventTranslator::Finger(const SDL_Event& e) {
    // Touches SDL makes up from the mouse would press twice; the mouse speaks for itself.
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    Input& input = scene_.input();
    const Vec2 p = FingerToPixels(e.tfinger.x, e.tfinger.y);
    const FingerId finger = e.tfinger.fingerId;
    if (e.type == SDL_FINGERDOWN) {
        if (fingers_.count(finger)) return;  // a repeated down for a finger already down
        // Such a finger never enters the map, so its later moves and lift are ignored too, even if
        // it slides into the column.
        if (BesideColumn(p)) return;
        input.InjectTouchDown(AcquireId(finger), p);
        // When the primary finger lifts, another one still down does not take over the mouse; the
        // next finger to land does.
        if (!primaryDown_) {
            primaryDown_ = true;
            primary_ = finger;
            input.InjectMouseMove(p);
            input.InjectMouseButton(0, true);
        }
        return;
    }
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;  // began before we listened
    // primary_ keeps its old value after the lift, so it counts only while primaryDown_ is set.
    const bool primary = primaryDown_ && finger == primary_;
    if (e.type == SDL_FINGERMOTION) {
        input.InjectTouchMove(it->second, p);
        if (primary) input.InjectMouseMove(p);
        return;
    }
    input.InjectTouchUp(it->second, p);
    // Frees the touch id for the next finger, so the lift above has to be sent first.
    fingers_.erase(it);
    if (primary) {
        input.InjectMouseMove(p);
        input.InjectMouseButton(0, false);
        primaryDown_ = false;
    }
}

// Erasing the entry is what makes the finger's later SDL_FINGERUP fall through the lookup in
// Finger. A finger that is not in the map is ignored.
void EventTranslator::CancelFinger(FingerId finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    Input& input = scene_.input();
    input.InjectTouchCancel(it->second);
    fingers_.erase(it);
    if (primaryDown_ && finger == primary_) {
        input.InjectMouseButtonCancel(0);
        primaryDown_ = false;
    }
}

// CancelFinger erases the entry it is given, so the loop takes the first one afresh each time.
// Which mouse buttons are down is not recorded here, so a cancel goes out for each of them,
// including button 0 after a primary finger has already cancelled it.
void EventTranslator::CancelPresses() {
    while (!fingers_.empty()) CancelFinger(fingers_.begin()->first);
    for (int button = 0; button < Input::kMouseButtons; ++button)
        scene_.input().InjectMouseButtonCancel(button);
}

void EventTranslator::Keyboard(const SDL_Event& e) {
    if (e.key.repeat) return;
    platform::Key key = Key::Back;
    if (KeyOf(e.key.keysym, key)) scene_.input().InjectKey(key, e.type == SDL_KEYDOWN);
}

void EventTranslator::WindowState(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            SetState(minimised_, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, so this counts as visible too.
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            SetState(minimised_, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetState(unfocused_, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetState(unfocused_, false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            scene_.Quit();
            break;
        default:
            break;
    }
}

// Compares the combined states before and after the change, so overlapping causes give one notice.
// Minimise a window and then lose its focus: the first pauses and sleeps, the second does nothing.
// Restoring it wakes the devices, but the pause ends only when the focus returns.
void EventTranslator::SetState(bool& flag, bool on) {
    const bool wasPaused = paused(), wasAsleep = asleep();
    flag = on;
    // Held presses are cancelled before the pause notice, while the flag is already set.
    if (!wasPaused && paused()) CancelPresses();
    // Pausing: the game hears first, then the devices stop; waking runs the other way round.
    if (!wasPaused && paused()) scene_.NotifyApplicationPause(true);
    // Sleep can begin later than the pause: if the focus went first, minimising runs only this
    // hook. Either hook may be left empty.
    if (!wasAsleep && asleep() && onSleep) onSleep();
    if (wasAsleep && !asleep() && onWake) onWake();
    if (wasPaused && !paused()) scene_.NotifyApplicationPause(false);
}

}  // namespace platform

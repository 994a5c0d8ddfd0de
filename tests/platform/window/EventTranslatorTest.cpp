// SDL events pushed straight into the translator, read back through the scene's input after a frame.
#include <SDL_events.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/EventTranslator.h"
#include "platform/window/Window.h"
#include "support/SceneFixture.h"

namespace {

using platform::Key;
using platform::TouchPhase;
using platform::Vec2;

// Each helper fills in one SDL event and hands it to the translator at once, so no window or SDL
// queue takes part. Touch, mouse and key state is read after Step() has run a frame, while pause,
// sleep and quit are read straight after the event. Positions go in as SDL gives them, from the
// top left, and come out in pixels from the bottom left.
class EventTranslatorTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        // A high-density screen: the window is 540 x 960 units, its pixels 1080 x 1920.
        events.SetSizes(540, 960, 1080, 1920);
    }

    // x and y are fractions of the window measured from its top, so 0.25, 0.75 on this screen
    // comes out as 270, 480. The touch id must not be SDL_MOUSE_TOUCHID, because the translator
    // drops fingers that carry it.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        events.Translate(e);
    }
    // The sym may stay unknown because keys are recognised by scancode; the axes test relies on
    // that default.
    void KeyEvent(Uint32 type, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        events.Translate(e);
    }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        events.Translate(e);
    }
    // x and y are in window units, not pixels. The zeroed event leaves `which` at 0, so it does
    // not pass for SDL's mouse copy of a touch.
    void MouseButtonEvent(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        events.Translate(e);
    }
    void AppEvent(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        events.Translate(e);
    }

    // Built with the fixture object, before SetUp runs, so scene() has to work by then. It is tied
    // to that scene: a test that calls ResetScene() needs a translator of its own.
    platform::EventTranslator events{scene()};
};

TEST_F(EventTranslatorTest, FingerEventsMakeTouchPhasesAndTheFirstFingerIsThePointer) {
    Finger(SDL_FINGERDOWN, 501, 0.25f, 0.75f);
    Step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);  // SDL's large ids become the phone's small ones
    EXPECT_EQ(input().GetTouch(0).position, (Vec2{270, 480}));  // pixels, from the bottom
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    EXPECT_EQ(input().mousePosition(), (Vec2{270, 480}));

    // A second finger is a touch of its own but does not move the pointer.
    Finger(SDL_FINGERMOTION, 501, 0.30f, 0.75f);
    // Finger 502 lands and moves within one frame. It must still read as Began below, so a move
    // does not overwrite the phase of a touch that is new in that frame.
    Finger(SDL_FINGERDOWN, 502, 0.8f, 0.1f);
    Finger(SDL_FINGERMOTION, 502, 0.9f, 0.1f);
    Step();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Moved);
    // The first finger went from 0.25 to 0.30 of 1080 pixels, which is 54, and that puts the
    // pointer at 324. Had the second finger moved it, x would be 972.
    EXPECT_NEAR(input().GetTouch(0).deltaPosition.x, 54, 1e-3);
    EXPECT_EQ(input().GetTouch(1).fingerId, 1);
    EXPECT_EQ(input().GetTouch(1).phase, TouchPhase::Began);
    EXPECT_NEAR(input().mousePosition().x, 324, 1e-3);

    Step();
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input().GetTouch(0).deltaPosition, (Vec2{}));

    Finger(SDL_FINGERUP, 501, 0.30f, 0.75f);
    Step();
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    // An ended touch is listed for one frame only, so this step removes it and finger 502 moves up
    // to index 0 while keeping its id 1.
    Step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 1);
    EXPECT_FALSE(input().GetMouseButton(0));  // the other finger does not take over the held pointer

    // The freed id 0 goes to the next finger down, which becomes the pointer again.
    Finger(SDL_FINGERDOWN, 503, 0.5f, 0.5f);
    Step();
    ASSERT_EQ(input().touchCount(), 2);
    // The list keeps the order in which fingers went down, not the order of ids: the new finger
    // has id 0 but sits behind the older one with id 1.
    EXPECT_EQ(input().GetTouch(1).fingerId, 0);
    EXPECT_TRUE(input().GetMouseButtonDown(0));
}

// Both events arrive before a frame has run, so the lift has to wait for the next one. Without
// that delay a quick tap would never be seen as Began, and the button would never be seen going
// down.
TEST_F(EventTranslatorTest, ATapWithinOneFrameStillBeginsBeforeItEnds) {
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    Step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input().GetMouseButtonUp(0));
}

TEST_F(EventTranslatorTest, ACancelledFingerEndsCanceledAndItsLaterLiftIsDropped) {
    Finger(SDL_FINGERDOWN, 31, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 32, 0.2f, 0.2f);
    Step();
    // The page hears the cancel first, then SDL reports the same finger as lifted.
    Finger(platform::EventTranslator::FingerCanceledEvent(), 31, 0, 0);
    Finger(SDL_FINGERUP, 31, 0.5f, 0.5f);
    Step();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Canceled);
    // The cancel event carries 0, 0, which would be the top left corner at 0, 1920. The expected
    // 540, 960 is the finger's last known place, half of each screen side.
    EXPECT_EQ(input().GetTouch(0).position, (Vec2{540, 960})) << "it ends where it was";
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    EXPECT_TRUE(input().GetMouseButtonCanceled(0));
    EXPECT_EQ(input().GetTouch(1).phase, TouchPhase::Stationary) << "the other finger holds on";
    Step();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_FALSE(input().GetMouseButtonUp(0)) << "the lift after the cancel is nobody's";
    // A cancel for a finger nobody holds changes nothing; a plain lift is no cancel.
    Finger(platform::EventTranslator::FingerCanceledEvent(), 99, 0, 0);
    Finger(SDL_FINGERDOWN, 33, 0.5f, 0.5f);
    Step();
    Finger(SDL_FINGERUP, 33, 0.5f, 0.5f);
    Step();
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    EXPECT_FALSE(input().GetMouseButtonCanceled(0));
}

// The finger holds button 0 and the right mouse button holds button 1, so one loss has to cancel a
// touch and a mouse press together. The rounds share one translator, so a press left over from one
// cause would upset the touch count in the next.
TEST_F(EventTranslatorTest, LosingTheWindowCancelsEveryPressHeld) {
    struct Case {
        const char* what;
        Uint32 type;
        // Read only when type is SDL_WINDOWEVENT; the background case leaves it at NONE.
        SDL_WindowEventID window;
    };
    for (const Case& c :
         {Case{"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
          Case{"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
          Case{"sent to the background", SDL_APP_WILLENTERBACKGROUND, SDL_WINDOWEVENT_NONE}}) {
        Finger(SDL_FINGERDOWN, 41, 0.5f, 0.5f);
        MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100);
        Step();
        if (c.type == SDL_WINDOWEVENT)
            WindowEvent(c.window);
        else
            AppEvent(c.type);
        Step();
        ASSERT_EQ(input().touchCount(), 1) << c.what;
        EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Canceled) << c.what;
        EXPECT_TRUE(input().GetMouseButtonCanceled(0)) << c.what;
        EXPECT_TRUE(input().GetMouseButtonCanceled(1)) << c.what;
        EXPECT_FALSE(input().GetMouseButton(1)) << c.what;
        // What SDL says once the window is back: the button's release and the finger's lift are old news.
        WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        // Every round sends all the return events, whatever the cause was, so notices for
        // something that never happened must do no harm either.
        WindowEvent(SDL_WINDOWEVENT_RESTORED);
        AppEvent(SDL_APP_DIDENTERFOREGROUND);
        MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 100);
        Finger(SDL_FINGERUP, 41, 0.5f, 0.5f);
        Step();
        EXPECT_FALSE(input().GetMouseButtonUp(1)) << c.what;
        EXPECT_FALSE(input().GetMouseButtonUp(0)) << c.what;
        EXPECT_EQ(input().touchCount(), 0) << c.what;
    }
}

// SDL can report a touch again as mouse motion and a mouse press again as a finger. If the motion
// got through, the pointer would be at 20, 1900 instead of the finger's 540, 960; if the finger
// did, there would be two touches.
TEST_F(EventTranslatorTest, SdlsOwnCopiesOfTouchAndMouseAreDropped) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    SDL_Event copy{};
    copy.type = SDL_MOUSEMOTION;
    copy.motion.which = SDL_TOUCH_MOUSEID;
    copy.motion.x = 10;
    copy.motion.y = 10;
    events.Translate(copy);
    SDL_Event fromMouse{};
    fromMouse.type = SDL_FINGERDOWN;
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    fromMouse.tfinger.fingerId = 8;
    events.Translate(fromMouse);
    Step();
    EXPECT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().mousePosition(), (Vec2{540, 960}));
}

TEST_F(EventTranslatorTest, MouseIsInPixelsFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 20;
    events.Translate(e);
    Step();
    // Window units are doubled to pixels and y is flipped: 10 * 2 = 20 and 1920 - 20 * 2 = 1880.
    // SDL's right button becomes button 1.
    EXPECT_EQ(input().mousePosition(), (Vec2{20, 1880}));
    EXPECT_TRUE(input().GetMouseButtonDown(1));
}

TEST_F(EventTranslatorTest, KeysMapToTheGamesKeys) {
    struct Case {
        SDL_Scancode code;
        SDL_Keycode sym;
        Key key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Back},
        {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, Key::Back},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::Right},
        {SDL_SCANCODE_UP, SDLK_UP, Key::Up},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},
        {SDL_SCANCODE_W, SDLK_w, Key::W},
        {SDL_SCANCODE_A, SDLK_a, Key::A},
        {SDL_SCANCODE_S, SDLK_s, Key::S},
        {SDL_SCANCODE_D, SDLK_d, Key::D},
        // Letters go by their place: the key where W sits types 'z' on a French keyboard.
        {SDL_SCANCODE_W, SDLK_z, Key::W},
    };
    // Back and W each stand in the table twice, so every round ends with a release and the next
    // press of the same key starts from a key that is up.
    for (const Case& c : cases) {
        KeyEvent(SDL_KEYDOWN, c.code, c.sym);
        Step();
        EXPECT_TRUE(input().GetKeyDown(c.key)) << SDL_GetScancodeName(c.code);
        KeyEvent(SDL_KEYUP, c.code, c.sym);
        Step();
        EXPECT_TRUE(input().GetKeyUp(c.key)) << SDL_GetScancodeName(c.code);
    }
}

TEST_F(EventTranslatorTest, ArrowsAndWasdDriveTheAxesAndRepeatsAreIgnored) {
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP);
    Step();
    EXPECT_EQ(input().GetAxis("Horizontal"), 1);
    EXPECT_EQ(input().GetAxis("Vertical"), 1);
    // D is still held here, so the repeat must not count as a new press, yet the key has to stay
    // down.
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, SDLK_d, true);
    Step();
    EXPECT_FALSE(input().GetKeyDown(Key::D));
    EXPECT_TRUE(input().GetKey(Key::D));
}

TEST_F(EventTranslatorTest, WheelNotchesFeedTheScrollAxis) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    e.wheel.preciseY = 2;
    events.Translate(e);
    Step();
    EXPECT_NEAR(input().GetAxis("Mouse ScrollWheel"), 2 * platform::Input::kWheelNotch, 1e-6);
    // The same two notches with the direction flipped change sign. The axis holds one frame's
    // movement only: a running total would give 0 here, not minus two notches.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    events.Translate(e);
    Step();
    EXPECT_NEAR(input().GetAxis("Mouse ScrollWheel"), -2 * platform::Input::kWheelNotch, 1e-6);
}

// AddComponent builds the listener with no arguments, so it finds its log through this pointer. It
// must point to a live vector whenever a pause notice can arrive, as the listener does not check
// it.
std::vector<std::string>* journal = nullptr;

struct PauseListener : platform::Component {
    void OnApplicationPause(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
};

// Component notices and device hooks write to one log, which makes their relative order testable.
// No frame is stepped: the notices go out while the event is being translated.
TEST_F(EventTranslatorTest, PauseNoticeOnceForAnyCauseAndSleepHooksInsideIt) {
    std::vector<std::string> log;
    journal = &log;
    scene().CreateObject("listener").AddComponent<PauseListener>();
    events.onSleep = [&] { log.push_back("sleep"); };
    events.onWake = [&] { log.push_back("wake"); };

    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(events.paused());
    EXPECT_FALSE(events.asleep());  // an unfocused window keeps running
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(events.asleep());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(events.paused());
    // Going to the background: the game hears first, then the devices sleep; waking runs the other way.
    AppEvent(SDL_APP_WILLENTERBACKGROUND);
    AppEvent(SDL_APP_DIDENTERBACKGROUND);
    AppEvent(SDL_APP_DIDENTERFOREGROUND);
    // Seven events give two rounds of four entries. Losing focus and then being minimised pauses
    // once, and the two background events likewise add a single pause and a single sleep.
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "sleep", "wake", "resume", "pause", "sleep", "wake",
                                             "resume"}));
    // The log is local to this test, so the pointer must not outlive it.
    journal = nullptr;
}

TEST_F(EventTranslatorTest, ClosingTheWindowQuits) {
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
        // A new scene clears the quit request of the first round, which would otherwise let the
        // second pass without doing anything.
        ResetScene();
        platform::EventTranslator fresh(scene());
        SDL_Event e{};
        e.type = type;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        fresh.Translate(e);
        EXPECT_TRUE(scene().quitRequested()) << type;
    }
}

}  // namespace

namespace {

// A window wider than the game: the game plays in a centred portrait column, the rest is side bars.
TEST(GameColumnTest, WideWindowsCentreAPortraitColumnAndNarrowOnesUseEverything) {
    // The width is the height times 9/16, capped at the window, and the left edge is half of what
    // remains. For 1280 x 720 that is 405 and 437.5, cut to 437; for 900 x 600 it is 337.5,
    // rounded to 338, and 281. At 1080 x 2520 the column would be 1417.5 wide, so the whole window
    // is used.
    struct Case {
        int width, height, left, columnWidth;
    } cases[] = {{1280, 720, 437, 405}, {900, 600, 281, 338}, {1080, 1920, 0, 1080}, {1080, 2520, 0, 1080}};
    for (const Case& c : cases) {
        auto column = platform::Window::GameColumn(c.width, c.height, 9.0f / 16.0f);
        EXPECT_EQ(column.left, c.left) << c.width << "x" << c.height;
        EXPECT_EQ(column.width, c.columnWidth) << c.width << "x" << c.height;
    }
    EXPECT_EQ(platform::Window::GameColumn(1280, 720, 0).width, 1280) << "no limit";
}

// One unit is one pixel here, and the column spans x from 437 to 842. The game is told the
// column's width as its screen width, with the full window height.
TEST_F(EventTranslatorTest, InAColumnPointersCountFromItsEdgeAndPressesOnTheBarsAreDropped) {
    events.SetSizes(1280, 720, 1280, 720);
    events.SetGameColumn(437, 405);
    EXPECT_EQ(input().screenWidth, 405);
    EXPECT_EQ(input().screenHeight, 720);

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;  // on the left bar
    press.button.y = 360;
    events.Translate(press);
    // Finger fractions are of the whole window, not the column: 0.95 * 1280 = 1216, well past 842.
    Finger(SDL_FINGERDOWN, 7, 0.95f, 0.5f);  // on the right bar
    Step();
    EXPECT_FALSE(input().GetMouseButton(0));
    EXPECT_EQ(input().touchCount(), 0);

    press.button.x = 640;  // the column's middle
    events.Translate(press);
    Step();
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    // 640 - 437 = 203 from the column's edge, and 720 - 360 = 360 from the bottom. The dropped
    // press on the bar left nothing held, so this one still counts as a fresh button down.
    EXPECT_EQ(input().mousePosition(), (Vec2{203, 360}));
}

}  // namespace

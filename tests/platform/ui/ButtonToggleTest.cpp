// Buttons click only when released over the button they were pressed on and while interactable;
// toggles report a value only when it changes; both show their state on their graphic.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSceneFixture.h"

namespace {

using platform::Button;
using platform::Color;
using platform::Object;
using platform::Sprite;
using platform::Toggle;
using platform::UiShape;
using platform::Vec2;

class ButtonToggle : public ui_testing::UiSceneFixture {
protected:
    // The listener holds a reference to the caller's counter, so the counter must live as long as
    // the button can still click. It is only ever raised here; a test that wants a fresh count has
    // to zero it itself.
    Button& MakeButton(Object& o, int& clicks) {
        auto& b = o.AddComponent<Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(ButtonToggle, ButtonClicksOnlyWhenReleasedOverTheButtonItWasPressedOn) {
    // On the 1080 x 1920 reference screen A covers x 240 to 440 and B x 640 to 840, both y 860 to
    // 1060. The gap between them and the point at y 1500 are therefore clear of both buttons.
    Object& a = Element("A", {-200, 0}, {200, 200});
    Object& b = Element("B", {200, 0}, {200, 200});
    int clicksA = 0, clicksB = 0;
    MakeButton(a, clicksA);
    MakeButton(b, clicksB);
    Step();
    const Vec2 onA = Centre(a), onB = Centre(b), offBoth = {540, 1500};

    struct Gesture {
        const char* name;
        std::vector<Vec2> path;  // press at the first point, move through the rest, release at the last
        // Clicks expected on each button once the pointer is up.
        int wantA, wantB;
    };
    // Leaving A does not by itself lose the click: out and back in still counts once. What decides
    // is that the press and the release are both over the same button, so B gets nothing from a
    // press that began on A.
    const Gesture gestures[] = {
        {"tap on A", {onA}, 1, 0},
        {"pressed on A, released on B", {onA, onB}, 0, 0},
        {"pressed on A, out and back in", {onA, offBoth, onA}, 1, 0},
        {"pressed outside, released on A", {offBoth, onA}, 0, 0},
        {"pressed on A, released outside", {onA, offBoth}, 0, 0},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        // Both buttons live through the whole loop, so the counts of the last gesture have to go
        // first.
        clicksA = clicksB = 0;
        Press(g.path.front());
        // Starts at the second point because the press already used the first; a path of one point
        // makes no move and is a plain tap.
        for (size_t i = 1; i < g.path.size(); ++i) MoveTo(g.path[i]);
        EXPECT_EQ(clicksA, 0) << "a click before the release";
        Release();
        // One more frame after the release, so that a click arriving late or twice would be
        // counted too.
        Step();
        EXPECT_EQ(clicksA, g.wantA);
        EXPECT_EQ(clicksB, g.wantB);
    }
}

TEST_F(ButtonToggle, ButtonThatIsNotInteractableDoesNotClick) {
    Object& o = Element("button", {}, {300, 150});
    int clicks = 0;
    Button& button = MakeButton(o, clicks);
    // The same button is switched off and on again: the first tap must count nothing and leave
    // nothing behind that the second could add to, so the total is exactly 1.
    button.interactable = false;
    Tap(Centre(o));
    EXPECT_EQ(clicks, 0);
    button.interactable = true;
    Tap(Centre(o));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonToggle, TouchTapClicksLikeTheMouse) {
    Object& o = Element("button", {}, {300, 150});
    int clicks = 0;
    MakeButton(o, clicks);
    // A finger id other than 0 shows that the click does not hang on one particular id. Down and
    // up are injected in separate frames, so the button sees a press that is held and then let go.
    input().InjectTouchDown(4, Centre(o));
    Step();
    input().InjectTouchUp(4, Centre(o));
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonToggle, ACancelledPressClicksNothing) {
    // A system gesture took the finger (or the window its focus): nothing was let go over the button.
    Object& o = Element("button", {}, {300, 150});
    int clicks = 0;
    MakeButton(o, clicks);
    for (bool finger : {true, false}) {
        if (finger) {
            input().InjectTouchDown(0, Centre(o));
        } else {
            input().InjectMouseMove(Centre(o));
            input().InjectMouseButton(0, true);
        }
        Step();
        if (finger)
            input().InjectTouchCancel(0);
        else
            input().InjectMouseButtonCancel(0);
        Step(2);
        EXPECT_EQ(clicks, 0) << (finger ? "finger" : "mouse");
    }
    // The next press is a fresh one and clicks as usual.
    input().InjectTouchDown(0, Centre(o));
    Step();
    input().InjectTouchUp(0, Centre(o));
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonToggle, AFingerEchoedAsTheMouseClicksOnce) {
    // The device layer drives the mouse from the first finger as well, as a phone's touch screen does.
    Object& o = Element("button", {}, {300, 150});
    int clicks = 0;
    MakeButton(o, clicks);
    // The mouse is brought over the button before it goes down, so mouse and finger both press the
    // same element in one frame and both could click it.
    input().InjectMouseMove(Centre(o));
    input().InjectMouseButton(0, true);
    input().InjectTouchDown(0, Centre(o));
    Step();
    input().InjectTouchUp(0, Centre(o));
    input().InjectMouseButton(0, false);
    // The second frame gives a duplicate click from the other pointer time to show up.
    Step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonToggle, ToggleReportsOnlyChanges) {
    Object& o = Element("toggle", {}, {200, 200});
    // The mark is a child lying over the toggle's centre, where the taps land. Once it shows, it
    // is what the pointer hits, and the tap still has to reach the toggle on the parent.
    Object& check = Element("check", {}, {100, 100}, &o);
    Toggle& toggle = o.AddComponent<Toggle>();
    toggle.graphic = check.GetComponent<platform::Graphic>();
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });
    Step();
    EXPECT_FALSE(check.GetComponent<platform::Graphic>()->enabled()) << "the check mark shows only while on";

    toggle.SetIsOn(false);  // already off
    EXPECT_TRUE(heard.empty());
    Tap(Centre(o));
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_TRUE(check.GetComponent<platform::Graphic>()->enabled());
    toggle.SetIsOn(true);  // already on
    // The state changes here but nothing is heard, so the list still holds the single true from
    // the tap.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    // This is a real change again, as the silent call above left the toggle off. It adds the
    // second true, and the tap after it adds the false.
    toggle.SetIsOn(true);
    Tap(Centre(o));
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));

    toggle.interactable = false;
    Tap(Centre(o));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(ButtonToggle, ToggleSwapsItsImageForOnAndOff) {
    Object& o = Element("sound", {}, {200, 200});
    Toggle& toggle = o.AddComponent<Toggle>();
    toggle.onSprite = Sprite::Icon(platform::UiIcon::SoundOn);
    toggle.offSprite = Sprite::Icon(platform::UiIcon::SoundOff);
    // Set before the first frame, so the first drawing must already show the on icon although no
    // listener was told.
    toggle.SetIsOnWithoutNotify(true);
    Step();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].icon, platform::UiIcon::SoundOn);
    Tap(Centre(o));
    EXPECT_EQ(Commands()[0].icon, platform::UiIcon::SoundOff);
}

TEST_F(ButtonToggle, ButtonShowsPressedAndDisabledLooks) {
    // The button goes on before its image, as a template may build it.
    Object& o = scene().CreateObject("button", &canvas->transform());
    // Built by hand because Element would bring an image along with the object, and here the image
    // has to come after the button.
    o.AddComponent<platform::RectTransform>().sizeDelta = {300, 150};
    int clicks = 0;
    Button& button = MakeButton(o, clicks);
    o.AddComponent<platform::UiImage>();
    // Reads the draw list anew on each call, so it gives the colour of the latest frame. The
    // button's image is the only thing drawn, which makes it command 0.
    auto colour = [this] { return Commands().at(0).color; };
    Step();
    EXPECT_EQ(colour(), button.colors.normalColor);

    Press(Centre(o));
    EXPECT_EQ(colour(), button.colors.pressedColor);
    MoveTo({540, 1700});  // off the button, still held: no longer pressed
    EXPECT_EQ(colour(), button.colors.normalColor);
    Release();
    MoveTo(Centre(o));  // the mouse hovers
    EXPECT_EQ(colour(), button.colors.highlightedColor);

    // The mouse still rests on the button, so the disabled colour has to win over the highlighted
    // one.
    button.interactable = false;
    Step();
    EXPECT_EQ(colour(), button.colors.disabledColor);

    // Sprite swap: the pressed sprite replaces the image's own while held, and goes again.
    button.interactable = true;
    button.transition = platform::Selectable::Transition::SpriteSwap;
    button.spriteState.pressedSprite = Sprite::Rounded(20, Color{1, 0, 0, 1});
    Press(Centre(o));
    EXPECT_EQ(Commands().at(0).shape, UiShape::RoundedRect);
    EXPECT_EQ(colour(), (Color{1, 0, 0, 1}));
    // Only the shape is checked after the release: the image's own look is a plain rectangle, so
    // RoundedRect would mean that the pressed sprite had stayed.
    Release();
    EXPECT_EQ(Commands().at(0).shape, UiShape::Rect);
}

}  // namespace

// Pointer events on interface elements, driven through the input queue and the real frame: who gets
// which event in which order, what the events carry, presses kept from the world, several fingers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSceneFixture.h"

namespace {

using platform::Object;
using platform::PointerEventData;
using platform::Vec2;
using Log = std::vector<std::string>;

// Records every event it hears as "<name>.<event>", with the event data.
struct Probe : platform::Component,
               platform::PointerEnterHandler,
               platform::PointerExitHandler,
               platform::PointerPressHandler,
               platform::PointerReleaseHandler,
               platform::PointerClickHandler,
               platform::BeginDragHandler,
               platform::DragHandler,
               platform::EndDragHandler {
    // The log belongs to the test and may be shared by several recorders, which puts the events of
    // different elements into one order. It has to outlive the probe.
    Probe(std::string n, Log& l) : name(std::move(n)), log(l) {}
    // The event data is copied, so later changes to the event do not alter what was recorded. With
    // one probe on the log, entry i of the log and entry i of events are the same event.
    void Note(const char* what, const PointerEventData& e) {
        log.push_back(name + "." + what);
        events.push_back(e);
    }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerPressed(PointerEventData& e) override { Note("pressed", e); }
    void OnPointerReleased(PointerEventData& e) override { Note("released", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("beginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("endDrag", e); }
    std::string name;
    Log& log;
    std::vector<PointerEventData> events;
};

// A stick that follows the finger from its first movement, as an on-screen joystick does.
struct StickProbe : platform::Component,
                    platform::PointerPressHandler,
                    platform::PointerReleaseHandler,
                    platform::PotentialDragHandler,
                    platform::DragHandler {
    // Only pointer ids are kept, as the question for the stick is which finger an event came from.
    void OnPointerPressed(PointerEventData& e) override { pressedBy.push_back(e.pointerId); }
    void OnPointerReleased(PointerEventData& e) override { releasedBy.push_back(e.pointerId); }
    // Asked before any drag begins. Turning the threshold off here makes the very first movement a
    // drag, however small; a normal element waits for 10 reference pixels.
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override { dragsBy.push_back(e.pointerId); }
    std::vector<int> pressedBy, releasedBy, dragsBy;
};

// Stands in for world picking: counts the mouse presses and releases that the interface left to it.
struct WorldPickingProbe : platform::System {
    explicit WorldPickingProbe(platform::Scene& s) : scene(s) {}
    // The flag is looked at before the buttons, so a frame that belongs to the interface counts
    // neither the press nor the release.
    void PointerEvents() override {
        auto& in = scene.input();
        if (in.pointerOverInterface) return;
        // The button queries add 1 in a frame where the button went down or up and 0 in the
        // others.
        presses += in.GetMouseButtonDown(0);
        releases += in.GetMouseButtonUp(0);
    }
    platform::Scene& scene;
    int presses = 0, releases = 0;
};

class PointerEvents : public ui_testing::UiSceneFixture {
protected:
    // Each test runs on a fixture of its own, so the log starts empty.
    Log log;
};

TEST_F(PointerEvents, PressOverAnElementNeverReachesTheWorld) {
    Object& panel = Element("panel", {}, {400, 400});  // no handlers: blocking needs none
    auto& world = scene().AddSystem<WorldPickingProbe>(scene());
    Step();

    Press(Centre(panel));
    EXPECT_TRUE(input().pointerOverInterface);
    // The panel covers y 760 to 1160, so this point is far outside it.
    MoveTo({540, 1800});  // leaving the element keeps the press the interface's
    EXPECT_TRUE(input().pointerOverInterface);
    Release();
    EXPECT_TRUE(input().pointerOverInterface) << "the release frame still belongs to the interface";
    Step();
    EXPECT_FALSE(input().pointerOverInterface);
    EXPECT_EQ(world.presses, 0);
    EXPECT_EQ(world.releases, 0);

    // The same point where the earlier press was let go. Now the press begins there, over nothing,
    // so both its edges belong to the world: ownership goes by where a press starts.
    Tap({540, 1800});
    EXPECT_FALSE(input().pointerOverInterface);
    EXPECT_EQ(world.presses, 1);
    EXPECT_EQ(world.releases, 1);
}

TEST_F(PointerEvents, ElementsThatAreNotRaycastTargetsLetThePressThrough) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*prepare)(Object&);
    };
    const Case cases[] = {
        {"raycastTarget off", [](Object& o) { o.GetComponent<platform::Graphic>()->raycastTarget = false; }},
        {"object inactive", [](Object& o) { o.SetActive(false); }},
        {"image disabled", [](Object& o) { o.GetComponent<platform::Graphic>()->SetEnabled(false); }},
        {"a label",
         [](Object& o) {
             // The image has to go, because it would take the press by itself and hide what the
             // text does.
             o.scene().Destroy(*o.GetComponent<platform::Graphic>());
             o.AddComponent<platform::Text>().text = "caption";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not once per turn of the loop, so each case
        // rebuilds the scene and sets it up by hand. Otherwise the elements of earlier cases would
        // pile up.
        ResetScene();
        SetUp();
        Object& e = Element("e", {}, {400, 400});
        c.prepare(e);
        Step();
        // The middle of the screen is also the middle of the element, so in each case the press
        // would hit it if it were a target.
        Press({540, 960});
        EXPECT_FALSE(input().pointerOverInterface);
        EXPECT_EQ(UiSystem().Raycast({540, 960}), nullptr);
        Release();
    }
}

TEST_F(PointerEvents, FirstFingerDecidesForTheWorld) {
    Object& panel = Element("panel", {}, {400, 400});
    Step();
    // The ids 7 and 8 show that the first finger is the one that went down earliest, not the one
    // with a certain id.
    input().InjectTouchDown(7, Centre(panel));
    Step();
    EXPECT_TRUE(input().pointerOverInterface);
    input().InjectTouchDown(8, {540, 1800});
    Step();
    EXPECT_TRUE(input().pointerOverInterface) << "a second finger elsewhere changes nothing";
    input().InjectTouchUp(7, Centre(panel));
    // Two frames, because the frame of a release can still count as the interface's. After it
    // finger 8 is the first one left, and its own press began at y 1800, off the panel.
    Step(2);
    EXPECT_FALSE(input().pointerOverInterface) << "the remaining first finger began on the world";
}

TEST_F(PointerEvents, EventsComeInOrderAndCarryThePointer) {
    Object& e = Element("e", {}, {400, 400});
    Probe& probe = e.AddComponent<Probe>("e", log);
    Step();

    Press({540, 960});
    MoveTo({546, 960});  // under the 10 px threshold: no drag yet
    EXPECT_EQ(log, (Log{"e.enter", "e.pressed"}));
    // Now 20 px from the press, past the threshold. One move brings both beginDrag and the first
    // drag; the next move brings only a drag.
    MoveTo({560, 960});
    MoveTo({580, 965});
    // The click still comes after a drag, because press and drag have the same element. It falls
    // between released and endDrag.
    Release();
    EXPECT_EQ(log, (Log{"e.enter", "e.pressed", "e.beginDrag", "e.drag", "e.drag", "e.released", "e.click",
                        "e.endDrag"}));

    // Index 4 is the second drag, after enter, pressed, beginDrag and the first drag.
    const PointerEventData& drag = probe.events.at(4);
    EXPECT_EQ(drag.pointerId, PointerEventData::kMousePointerId);
    EXPECT_EQ(drag.position, (Vec2{580, 965}));
    // The delta counts from the last position, not from the press: (580, 965) minus (560, 960).
    EXPECT_EQ(drag.delta, (Vec2{20, 5}));
    EXPECT_EQ(drag.pressPosition, (Vec2{540, 960}));
    EXPECT_EQ(drag.pressEventCamera, nullptr);
    EXPECT_TRUE(drag.dragging);
    // The object that receives the drag, which need not be the one under the pointer.
    EXPECT_EQ(drag.pointerDrag, &e);

    MoveTo({540, 1800});
    EXPECT_EQ(log.back(), "e.exit");
}

TEST_F(PointerEvents, DragThresholdIsMeasuredInReferencePixels) {
    input().SetScreenSize(540, 960);  // 10 reference pixels are 5 screen pixels here
    Object& e = Element("e", {}, {400, 400});
    e.AddComponent<Probe>("e", log);
    Step();
    Press({270, 480});
    // 4 screen pixels are 8 reference pixels, too few. The next move makes 6, which are 12,
    // enough; a threshold in raw screen pixels would not have begun a drag at either.
    MoveTo({274, 480});
    EXPECT_EQ(std::count(log.begin(), log.end(), "e.beginDrag"), 0);
    MoveTo({276, 480});
    EXPECT_EQ(std::count(log.begin(), log.end(), "e.beginDrag"), 1);
    Release();
}

TEST_F(PointerEvents, DragStartedOnAChildGoesToTheParentAndCancelsTheClick) {
    Object& list = Element("list", {}, {800, 400});
    list.AddComponent<Probe>("list", log);
    Object& item = Element("item", {}, {200, 200}, &list);
    int clicks = 0;
    item.AddComponent<platform::Button>().onClick.AddListener([&clicks] { ++clicks; });
    // Takes presses and releases but no drags, so a drag starting on the item has to look further
    // up and finds the list. The list in turn hears no press or release, as the item takes those.
    struct PressOnly : platform::Component, platform::PointerPressHandler, platform::PointerReleaseHandler {
        explicit PressOnly(Log& l) : log(l) {}
        void OnPointerPressed(PointerEventData&) override { log.push_back("item.pressed"); }
        void OnPointerReleased(PointerEventData&) override { log.push_back("item.released"); }
        Log& log;
    };
    item.AddComponent<PressOnly>(log);
    Step();

    // Three steps of 20 px, each alone beyond the threshold. The pointer ends at x 480, still over
    // the item at 440 to 640, so the click is lost to the drag and not to leaving the item.
    Drag(Centre(item), Centre(item) + Vec2{-60, 0}, 3);
    // The list's probe also hears the pointer come and go, which says nothing about the drag.
    std::erase_if(log, [](const std::string& s) { return s.ends_with("enter") || s.ends_with("exit"); });
    // The item gets its release as soon as the list's drag begins, before the first drag event,
    // and not when the finger lifts.
    EXPECT_EQ(log, (Log{"item.pressed", "list.beginDrag", "item.released", "list.drag", "list.drag",
                        "list.drag", "list.endDrag"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEvents, TwoFingersKeepTheirOwnPresses) {
    Object& pad = Element("joystick", {-300, -600}, {300, 300});
    auto& stick = pad.AddComponent<StickProbe>();
    Object& button = Element("button", {300, -600}, {200, 200});
    int clicks = 0;
    button.AddComponent<platform::Button>().onClick.AddListener([&clicks] { ++clicks; });
    Step();

    Vec2 finger = Centre(pad);
    input().InjectTouchDown(0, finger);
    Step();
    for (int i = 1; i <= 4; ++i) {
        // Positions are counted from the start: 3, 6, 9 and 12 px. The first three would stay
        // under the usual threshold, yet each frame must give one drag.
        input().InjectTouchMove(0, finger + Vec2{3.0f * i, 0});  // small moves: no threshold for the stick
        // The second finger goes down and up on the button while the first keeps moving, so its
        // whole click lies inside the stick's drag.
        if (i == 2) input().InjectTouchDown(1, Centre(button));
        if (i == 3) input().InjectTouchUp(1, Centre(button));
        Step();
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stick.pressedBy, (std::vector<int>{0}));
    EXPECT_EQ(stick.dragsBy, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(stick.releasedBy.empty()) << "the other finger's release is not the stick's";
    // Lifting the first finger is what ends the stick's press, with id 0 alone in the list.
    input().InjectTouchUp(0, finger);
    Step();
    EXPECT_EQ(stick.releasedBy, (std::vector<int>{0}));
}

}  // namespace

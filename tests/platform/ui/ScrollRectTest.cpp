// Scroll views: a drag moves the content with the pointer, a release lets it glide and slow down,
// velocity can be stopped, the edges hold (elastic or clamped), and drags that begin on a button in
// the content scroll instead of clicking.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSceneFixture.h"

namespace {

using platform::Object;
using platform::PointerEventData;
using platform::RectTransform;
using platform::ScrollRect;
using platform::Vec2;

// Sits on the same object as the scroll view, so its log also shows that the view does not keep
// the drag events from other handlers beside it.
struct DragLog : platform::Component,
                 platform::BeginDragHandler,
                 platform::DragHandler,
                 platform::EndDragHandler {
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
    std::vector<std::string> events;
};

class ScrollRectTest : public ui_testing::UiSceneFixture {
protected:
    // A 600 x 400 window in the middle of the screen; the content's left edge starts at the window's.
    void Build(float contentWidth, ScrollRect::MovementType movement = ScrollRect::MovementType::Elastic) {
        view = &Element("view", {}, {600, 400});
        view->AddComponent<platform::RectMask>();
        scroll = &view->AddComponent<ScrollRect>();
        log = &view->AddComponent<DragLog>();
        Object& c = Element("content", {}, {contentWidth, 400}, view);
        content = &Rect(c);
        // Both anchors and the pivot sit on the left edge, so the anchored x is simply the
        // distance from the window's left edge to the content's: 0 at the start, negative once
        // scrolled.
        content->anchorMin = content->anchorMax = content->pivot = {0, 0.5f};
        scroll->content = content;
        // Leaves x as the only direction that can move.
        scroll->vertical = false;
        scroll->movementType = movement;
        Step();
    }
    // In reference units, whatever the screen size.
    float X() const { return content->anchoredPosition.x; }
    /// Swipes left at `pixelsPerFrame` for five frames and lets go.
    void Fling(float pixelsPerFrame) {
        Vec2 at = Centre(*view);
        Press(at);
        // Each target is counted from the start point, so the pointer moves by the same amount
        // every time and the speed is steady when it is let go.
        for (int i = 1; i <= 5; ++i) MoveTo(at - Vec2{pixelsPerFrame * i, 0});
        Release();
    }

    // Filled by Build and null before it. The objects belong to the scene, so after ResetScene
    // these must not be used until Build has run again.
    Object* view = nullptr;
    ScrollRect* scroll = nullptr;
    DragLog* log = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointer) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        ResetScene();
        input().SetScreenSize(static_cast<int>(1080 * scale), static_cast<int>(1920 * scale));
        canvas = &MakeCanvas("Canvas");
        Build(1800);
        Vec2 at = Centre(*view);
        Press(at);
        // On the half screen each move is 25 pixels, which are again 50 units, so four moves make
        // 200 on both.
        for (int i = 1; i <= 4; ++i) MoveTo(at - Vec2{50 * scale * i, 0});
        EXPECT_NEAR(X(), -200, 0.01f) << "200 reference units left, whatever the screen";
        EXPECT_TRUE(scroll->dragging());
        Release();
        EXPECT_FALSE(scroll->dragging());
        // The first move both begins the drag and counts as a drag, so four moves give four drag
        // entries.
        EXPECT_EQ(log->events, (std::vector<std::string>{"begin", "drag", "drag", "drag", "drag", "end"}));
    }
}

TEST_F(ScrollRectTest, ReleasedContentGlidesOnAndSlowsDown) {
    Build(100000);
    // With 100000 units of content in a window of 600, x may run from -99400 to 0. Starting in the
    // middle keeps the edges from slowing or stopping the glide.
    content->anchoredPosition.x = -50000;  // far from both edges
    Step();
    Fling(60);  // 1800 pixels a second
    float v0 = scroll->velocity.x;
    // Asks only for a clear speed to the left, not for the exact speed of the finger.
    EXPECT_LT(v0, -1000);

    float lastX = X(), lastV = v0;
    for (int i = 0; i < 30; ++i) {  // one second
        Step();
        EXPECT_LT(X(), lastX) << "still moving left at frame " << i;
        // The velocity is negative, so slowing down means that it rises towards 0.
        EXPECT_GT(scroll->velocity.x, lastV) << "slowing at frame " << i;
        lastX = X();
        lastV = scroll->velocity.x;
    }
    // The rate is the share of the speed that is left after one second, so the ratio of the two
    // speeds is compared with it directly.
    EXPECT_NEAR(scroll->velocity.x / v0, scroll->decelerationRate, 0.01f);
    // Exactly 0, not just small: a decay by a constant share would go on creeping, so the view has
    // to cut it off at some point. After that x must not change at all.
    ASSERT_TRUE(RunUntil([&] { return scroll->velocity.x == 0; }, 10));
    float rest = X();
    Step(10);
    EXPECT_EQ(X(), rest);
}

TEST_F(ScrollRectTest, ZeroVelocityOrANewPressStopsTheGlide) {
    for (bool byPress : {false, true}) {
        SCOPED_TRACE(byPress ? "a new press" : "velocity set to zero");
        ResetScene();
        SetUp();
        Build(100000);
        content->anchoredPosition.x = -50000;
        Step();
        Fling(60);
        Step(3);
        if (byPress) {
            // No Step is needed here, as the press runs a frame of its own; the other branch has
            // to run one.
            Press(Centre(*view));
        } else {
            scroll->velocity = {};
            Step();
        }
        EXPECT_EQ(scroll->velocity.x, 0);
        // The speed alone could read 0 while the content still moved, so its position is watched
        // over five more frames.
        float held = X();
        Step(5);
        EXPECT_EQ(X(), held);
        // Ends the press that the test itself is still holding.
        if (byPress) Release();
    }
}

TEST_F(ScrollRectTest, ElasticEdgeGivesAndSpringsBackClampedEdgeHolds) {
    for (auto movement : {ScrollRect::MovementType::Elastic, ScrollRect::MovementType::Clamped}) {
        bool elastic = movement == ScrollRect::MovementType::Elastic;
        SCOPED_TRACE(elastic ? "elastic" : "clamped");
        ResetScene();
        SetUp();
        Build(1800, movement);
        Vec2 at = Centre(*view);
        Press(at);
        // The pointer goes 300 units right in all. The elastic edge must let the content follow by
        // less than half of that, the clamped one not at all.
        for (int i = 1; i <= 3; ++i)
            MoveTo(at + Vec2{100.0f * i, 0});  // pulls the content past its left edge
        if (elastic) {
            EXPECT_GT(X(), 0);
            EXPECT_LT(X(), 150) << "the pull meets growing resistance";
        } else {
            EXPECT_EQ(X(), 0);
        }
        Release();
        // Time for the elastic edge to bring the content back to within half a unit; the clamped
        // content was never away.
        RunSeconds(1.5);
        EXPECT_NEAR(X(), 0, 0.5f);
    }
}

TEST_F(ScrollRectTest, NormalizedPositionSpansTheHiddenWidth) {
    Build(1800);  // 1200 units hidden
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
    // Set first to show that placing the content also ends any glide, which would otherwise carry
    // it off the chosen spot.
    scroll->velocity = {-500, 0};
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(X(), -1200, 0.01f);
    EXPECT_EQ(scroll->velocity.x, 0);
    // A quarter of 1200 is 300, and the content moves left to show what lies further right, hence
    // the minus.
    scroll->SetHorizontalNormalizedPosition(0.25f);
    EXPECT_NEAR(X(), -300, 0.01f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollRectTest, ButtonInTheContentClicksOnATapAndScrollsOnADrag) {
    Build(1800);
    // The parent is the content and not the window, so the button travels with the scrolling.
    Object& item = Element("stage button", {}, {200, 200}, &content->gameObject());
    RectTransform& r = Rect(item);
    r.anchorMin = r.anchorMax = {0, 0.5f};
    r.anchoredPosition = {300, 0};  // mid-window
    int clicks = 0;
    item.AddComponent<platform::Button>().onClick.AddListener([&clicks] { ++clicks; });
    Step();

    Tap(Centre(item));
    EXPECT_EQ(clicks, 1);
    // The button has no use for a drag, so it passes to the scroll view above it and the press is
    // lost to the button. The count stays at the 1 from the tap.
    Drag(Centre(item), Centre(item) - Vec2{150, 0}, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(X(), -100);
}

}  // namespace

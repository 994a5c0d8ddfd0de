// The page scroller on a bare scroll view of three (or one) pages, driven by the real pointer path.
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSceneFixture.h"
#include "screens/ScrollSnapping.h"

namespace {

using platform::Object;
using platform::Vec2;

// Checks where a horizontal ScrollRect comes to rest once the pointer lets go. Make builds the
// window, the scroller, the content with its pages and two arrow objects, then runs one frame.
// Tests move the content by drags, by SetPage, LerpToPage or the arrow calls, let Settle wait out
// the glide where there is one, and compare the page index with the content's x. Page positions
// are content positions, so they fall from the first page to the last.
class PageScroller : public ui_testing::UiSceneFixture {
protected:
    static constexpr Vec2 kWindow{600, 400};  // pages 900 units apart

    void Make(int pages) {
        Object& window = Element("Window", {}, kWindow);
        auto& view = window.AddComponent<platform::ScrollRect>();
        view.vertical = false;
        view.inertia = false;
        snap = &window.AddComponent<game::ScrollSnapping>();
        Object& content = Element("Content", {}, kWindow, &window);
        view.content = &Rect(content);
        for (int k = 0; k < pages; ++k) Element("Page", {}, kWindow, &content);
        next = &scene().CreateObject("NextArrow");
        prev = &scene().CreateObject("PrevArrow");
        // The order matters: the next arrow is entry 0 and the previous arrow entry 1, and the
        // arrow test relies on it.
        snap->currPage = {next, prev};
        content_ = &Rect(content);
        Step();
    }
    float ContentX() const { return content_->anchoredPosition.x; }
    float PageX(int k) const { return snap->pagePositions()[static_cast<size_t>(k)].x; }
    void Settle() {
        ASSERT_TRUE(RunUntil([this] { return !snap->gliding(); }, 5));
    }
    /// Drags the content `dx` pixels (negative: to the left) in `frames` frames, then lets go.
    void DragBy(float dx, int frames) { Drag({540, 960}, {540 + dx, 960}, frames); }

    game::ScrollSnapping* snap = nullptr;
    platform::RectTransform* content_ = nullptr;
    Object* next = nullptr;
    Object* prev = nullptr;
};

TEST_F(PageScroller, LaysThePagesOutOneAndAHalfWindowsApartAndStartsOnTheFirst) {
    Make(3);
    EXPECT_EQ(snap->pages(), 3);
    ASSERT_EQ(snap->pagePositions().size(), 3u);
    // Neighbours lie 1.5 * 600 = 900 units apart around zero, and three such steps give the
    // content its width of 2700.
    EXPECT_FLOAT_EQ(PageX(0), 900);
    EXPECT_FLOAT_EQ(PageX(1), 0);
    EXPECT_FLOAT_EQ(PageX(2), -900);
    EXPECT_FLOAT_EQ(content_->sizeDelta.x, 2700);
    EXPECT_FLOAT_EQ(ContentX(), 900);
    EXPECT_EQ(snap->page(), 0);
}

TEST_F(PageScroller, EveryReleaseMovesOnePageOnFromThePageReachedAndAQuickSwipeTwo) {
    struct Case {
        const char* name;
        int startPage;
        float dx;
        int frames;
        int endPage;
    };
    // A slow release goes one page beyond the nearest: from 900, a drag of -300 leaves the content
    // near 600, nearest page 0, so it ends on page 1. A quick swipe goes two beyond, and the last
    // case is held at page 0 instead of reaching -1.
    const Case cases[] = {
        {"slow, still nearest the first page", 0, -300, 40, 1},
        {"slow, past the middle", 0, -600, 40, 2},
        {"quick swipe", 0, -200, 4, 2},
        {"slow to the right", 2, 300, 40, 1},
        {"quick swipe past the first page", 1, 200, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework calls SetUp once per test, so each case rebuilds the scene itself and
        // no glide or page index carries over.
        ResetScene();
        SetUp();
        Make(3);
        snap->SetPage(c.startPage);
        DragBy(c.dx, c.frames);
        Settle();
        EXPECT_EQ(snap->page(), c.endPage);
        EXPECT_FLOAT_EQ(ContentX(), PageX(c.endPage));
    }
}

TEST_F(PageScroller, ADragWithNoNetMovementGoesToThePreviousPage) {
    Make(3);
    snap->SetPage(1);
    Press({540, 960});
    MoveTo({560, 960});  // the drag begins here
    MoveTo({640, 960});
    // Back at the point where the drag began, the net movement is zero although the pointer went
    // 80 pixels right and returned.
    MoveTo({560, 960});
    Release();
    Settle();
    EXPECT_EQ(snap->page(), 0);
}

TEST_F(PageScroller, ArrowsShowWhetherAPreviousAndANextPageExist) {
    Make(3);
    // Switched off by hand, so the check after NextChoice shows that the call turns the arrow on.
    next->SetActive(false);
    snap->NextChoice();
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(prev->activeSelf());
    snap->NextChoice();
    EXPECT_FALSE(next->activeSelf()) << "on the last page";
    EXPECT_TRUE(prev->activeSelf());
    snap->PrevChoice();
    snap->PrevChoice();
    EXPECT_FALSE(prev->activeSelf()) << "on the first page";
    EXPECT_TRUE(next->activeSelf());

    ResetScene();
    SetUp();
    Make(1);
    next->SetActive(false);
    snap->NextChoice();
    EXPECT_EQ(snap->page(), 0);
    EXPECT_FALSE(prev->activeSelf());
    EXPECT_TRUE(next->activeSelf()) << "the first page shows the next arrow even when it is the only page";
}

TEST_F(PageScroller, NoGlideWhileAFingerIsHeld) {
    Make(3);
    input().InjectTouchDown(0, {100, 100});  // anywhere: a held finger stops the glide
    Step();
    // The request made under the finger is kept, not dropped: the content stays at 900 for 20
    // frames and reaches -900 after the finger lifts.
    snap->LerpToPage(2);
    Step(20);
    EXPECT_FLOAT_EQ(ContentX(), PageX(0));
    input().InjectTouchUp(0, {100, 100});
    Step();
    Settle();
    EXPECT_FLOAT_EQ(ContentX(), PageX(2));
}

}  // namespace

// The stage select on the real screen: the star total, each stage's stars, the mark on the next stage,
// the locked message, the way back to the menu, and the jump to the page of the next stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SavedProgress.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/PageDots.h"
#include "screens/ScreensFixture.h"
#include "screens/ScrollSnapping.h"
#include "screens/StageButton.h"
#include "screens/UIResult.h"
#include "screens/UIStageSelect.h"
#include "support/ShippedStages.h"

namespace {

using game::UIManager;
using platform::Object;
using platform::Vec2;

class StageSelect : public screens_testing::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Boot();
        select = ui->uiStage;
    }
    void Open() {
        ui->UIState(UIManager::kMainMenu);
        ui->UIState(UIManager::kStageSelect);
        Step();
    }
    /// Earned stars shown per stage, as digits, stage 1 first.
    std::string StarsShown() const {
        std::string out;
        for (int s = 0; s < testing_support::ShippedStages(); ++s) {
            int n = 0;
            for (int k = 0; k < 3; ++k) n += select->EarnedStar(s, k)->activeSelf() ? 1 : 0;
            out += static_cast<char>('0' + n);
        }
        return out;
    }
    /// The stages carrying the next-stage mark (1-based).
    std::vector<int> Marked() const {
        std::vector<int> out;
        for (int s = 0; s < testing_support::ShippedStages(); ++s)
            if (ui->stageButton(s)->selectPanel->activeSelf()) out.push_back(s + 1);
        return out;
    }
    /// A quick swipe to the left over the pages.
    void SwipeLeft() {
        Vec2 from{800, 960}, to{300, 960};
        input().InjectMouseMove(from);
        input().InjectMouseButton(0, true);
        Step();
        for (int i = 1; i <= 4; ++i) {
            input().InjectMouseMove(from + (to - from) * (i / 4.0f));
            Step();
        }
        input().InjectMouseButton(0, false);
        Step();
    }
    Object* MessagePanel() const { return &ui->LockedStage()->transform().parent()->gameObject(); }
    game::UIStageSelect* select = nullptr;
};

TEST_F(StageSelect, ShowsTheStoredStarsTheirTotalAndTheNextStage) {
    struct Case {
        const char* name;
        int levelClear;          // -1: nothing stored
        std::vector<int> stars;  // "Level1", "Level2", ...
        const char* total;
        const char* shown;
        std::vector<int> marked;
    };
    const Case cases[] = {
        {"nothing stored", -1, {}, "0", "00000000000000000000", {1}},
        {"three cleared", 3, {3, 1, 2}, "6", "31200000000000000000", {4}},
        {"a rating above 3 reads as 3", 2, {3, 7}, "6", "33000000000000000000", {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStore();
        if (c.levelClear >= 0) store.SetInt("LevelClear", c.levelClear);
        for (size_t i = 0; i < c.stars.size(); ++i) store.SetInt("Level" + std::to_string(i + 1), c.stars[i]);
        Open();
        EXPECT_EQ(select->totalStar->text, c.total);
        EXPECT_EQ(StarsShown(), c.shown);
        EXPECT_EQ(Marked(), c.marked);
        EXPECT_EQ(select->current(), &ui->stageButton(c.marked[0] - 1)->gameObject());
    }
}

TEST_F(StageSelect, AfterTheLastStageEveryStageIsOpenAndNoneIsMarked) {
    store.SetInt("LevelClear", testing_support::ShippedStages());
    for (int n = 1; n <= testing_support::ShippedStages(); ++n)
        store.SetInt("Level" + std::to_string(n), 1 + n % 3);
    Open();
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(select->totalStar->text, "41");
    for (int s = 0; s < testing_support::ShippedStages(); ++s)
        EXPECT_TRUE(ui->stageButton(s)->gameObject().GetComponent<platform::Button>()->interactable);
}

TEST_F(StageSelect, TheLockedMessageStaysForOneAndAHalfRealSecondsAndIsNotRestarted) {
    Open();
    ClearSounds();
    Tap(ui->stageButton(4)->gameObject());
    ASSERT_TRUE(MessagePanel()->activeSelf());
    EXPECT_EQ(ui->LockedStage()->text, "Clear Stage 4 to Unlock");
    RunSeconds(1.0);
    ClearSounds();
    Tap(ui->stageButton(8)->gameObject());  // a second locked stage while the first message shows
    EXPECT_EQ(ui->LockedStage()->text, "Clear Stage 4 to Unlock");
    EXPECT_TRUE(Sounds().empty());

    scene().time().timeScale = 0;  // real seconds run on regardless
    RunSeconds(0.5);
    EXPECT_FALSE(MessagePanel()->activeSelf()) << "1.5 s after the first tap";
    Tap(ui->stageButton(8)->gameObject());
    EXPECT_EQ(ui->LockedStage()->text, "Clear Stage 8 to Unlock");
    scene().time().timeScale = 1;

    // Leaving with the message up stops its routine; the next visit starts without it.
    ui->UIState(UIManager::kMainMenu);
    RunSeconds(2);
    EXPECT_TRUE(MessagePanel()->activeSelf());
    ui->UIState(UIManager::kStageSelect);
    EXPECT_FALSE(MessagePanel()->activeSelf());
}

TEST_F(StageSelect, TheMenuButtonGoesBackToTheMainMenu) {
    Open();
    ClearSounds();
    Tap(select->mainMenu);
    EXPECT_EQ(State(), UIManager::kMainMenu);
    EXPECT_TRUE(ui->mainMenu->activeSelf());
    EXPECT_EQ(Sounds(), std::vector<std::string>{Sfx(game::AudioManager::kClick)});
}

TEST_F(StageSelect, SwipingShowsTheSecondPageAndItsStagesCanBeTapped) {
    store.SetInt("LevelClear", 12);
    Open();
    auto* snap =
        select->contentPanel->transform().parent()->gameObject().GetComponent<game::ScrollSnapping>();
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->pages(), 2);
    Object& stage13 = ui->stageButton(12)->gameObject();
    const platform::UiRect window = platform::RectTransform::Of(snap->gameObject()).screenRect();
    EXPECT_GT(Centre(stage13).x, window.max.x) << "stage 13 starts off screen, on the second page";

    SwipeLeft();
    ASSERT_TRUE(RunUntil([snap] { return !snap->gliding(); }, 3));
    EXPECT_EQ(snap->page(), 1);
    EXPECT_FALSE(snap->currPage[0]->activeSelf()) << "no page after the last";
    EXPECT_TRUE(snap->currPage[1]->activeSelf());

    Tap(stage13);
    EXPECT_EQ(State(), UIManager::kGameplay);
    EXPECT_EQ(stages->currStage, 12);
}

// "Next Stage" turns the page through the snapper: afterwards the snapper's page, both arrows and the
// content agree, and each arrow then turns the page it shows.
// A swipe over the pages starts on a tile and lifts over another. No tile may stay tinted after it,
// by a finger or by the pointer a browser makes of a finger, which stays where the finger lifted.
TEST_F(StageSelect, AfterASwipeNoStageStaysTinted) {
    store.SetInt("LevelClear", 19);
    Open();
    auto expectUntinted = [&](const char* after) {
        ASSERT_TRUE(RunUntil([this] { return !select->scroller->gliding(); }, 3));
        Step(2);  // the looks are brought up to date before drawing
        for (int s = 0; s < 20; ++s) {
            auto* button = ui->stageButton(s)->gameObject().GetComponent<platform::Button>();
            const platform::Color tint = button->targetGraphic->stateTint();
            EXPECT_TRUE(tint.r == 1 && tint.g == 1 && tint.b == 1) << "stage " << s + 1 << " after " << after;
        }
    };
    const Vec2 from = Centre(ui->stageButton(0)->gameObject()), to = from - Vec2{500, 0};
    input().InjectTouchDown(0, from);
    Step();
    for (int i = 1; i <= 6; ++i) {
        input().InjectTouchMove(0, from + (to - from) * (i / 6.0f));
        Step();
    }
    input().InjectTouchUp(0, to);
    Step();
    expectUntinted("a touch swipe");
    EXPECT_EQ(select->scroller->page(), 1) << "the swipe turned no page";

    input().InjectMouseMove(to);
    input().InjectMouseButton(0, true);
    Step();
    for (int i = 1; i <= 6; ++i) {
        input().InjectMouseMove(to + (from - to) * (i / 6.0f));
        Step();
    }
    input().InjectMouseButton(0, false);
    Step();
    expectUntinted("a pointer swipe");
    EXPECT_EQ(ui->currentState(), UIManager::kStageSelect) << "the swipe was taken for a tap";
}

// With the next stage already in view nothing scrolls: its mark beats instead, well past its gentle
// breathing, and then breathes on.
TEST_F(StageSelect, NextStageBeatsTheMarkWhenTheStageIsInViewAlready) {
    store.SetInt("LevelClear", 3);
    Open();
    const platform::Vec2 before = select->contentPanel->anchoredPosition;
    Object& mark = *ui->stageButton(3)->selectPanel;
    auto scale = [&] { return mark.transform().localScale().x; };
    float peak = 0;
    for (int f = 0; f < 30; ++f) {
        Step();
        peak = std::max(peak, scale());
    }
    EXPECT_LT(peak, 1.1f) << "the mark breathes gently before";

    Tap(select->goToCurrrentStage);
    peak = 0;
    for (int f = 0; f < 30; ++f) {  // 1 s
        peak = std::max(peak, scale());
        Step();
    }
    EXPECT_GT(peak, 1.25f) << "Next Stage shows nothing";
    EXPECT_LT(scale(), 1.1f) << "the beat does not end";
    EXPECT_EQ(select->contentPanel->anchoredPosition.x, before.x);
}

TEST_F(StageSelect, NextStageTurnsThePageThroughTheScroller) {
    struct Case {
        const char* name;
        int levelClear;
        bool swipeFirst;  // start from the second page
        int page;         // the page of the next stage
    };
    const Case cases[] = {
        {"stage 15 from the first page", 14, false, 1},
        {"stage 4 from the second page", 3, true, 0},
    };
    game::ScrollSnapping* snap = select->scroller;
    ASSERT_NE(snap, nullptr);
    platform::Object* next = snap->currPage[0];
    platform::Object* prev = snap->currPage[1];
    auto settle = [&] { ASSERT_TRUE(RunUntil([snap] { return !snap->gliding(); }, 3)); };
    auto shownPage = [&] {
        const platform::Vec2 at = select->contentPanel->anchoredPosition;
        for (int k = 0; k < snap->pages(); ++k)
            if (std::abs(at.x - snap->pagePositions()[static_cast<size_t>(k)].x) < 0.5f) return k;
        return -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetInt("LevelClear", c.levelClear);
        Open();
        if (c.swipeFirst) {
            SwipeLeft();
            settle();
            ASSERT_EQ(shownPage(), 1);
        }
        Object& stage = ui->stageButton(c.levelClear)->gameObject();
        Tap(select->goToCurrrentStage);
        settle();
        EXPECT_EQ(snap->page(), c.page);
        EXPECT_EQ(shownPage(), c.page);
        EXPECT_EQ(prev->activeSelf(), c.page == 1);
        EXPECT_EQ(next->activeSelf(), c.page == 0);
        const platform::UiRect view = platform::RectTransform::Of(snap->gameObject()).screenRect();
        EXPECT_NEAR(Centre(*select->panelStage[static_cast<size_t>(c.page) + 1]).x, view.center().x, 0.5f)
            << "the page sits exactly in the window";

        // The arrow that shows turns to the other page, and back.
        Tap((c.page == 0 ? next : prev)->GetComponent<platform::Button>());
        settle();
        EXPECT_EQ(snap->page(), 1 - c.page);
        EXPECT_EQ(shownPage(), 1 - c.page);
        Tap((c.page == 0 ? prev : next)->GetComponent<platform::Button>());
        settle();
        EXPECT_EQ(shownPage(), c.page);

        Tap(stage);
        EXPECT_EQ(stages->currStage, c.levelClear) << "the stage is on screen and can be tapped";
    }
}

// What a player sees of the pages: the next-stage badge whole inside the clipping viewport on any row and
// any screen, the page arrows large enough to hit and clear of the screen's edges, the next page right
// behind the one being dragged away, and a dot per page that follows the drag.
TEST_F(StageSelect, ThePagesShowWholeBadgesLargeArrowsAndDotsAtEveryAspect) {
    // 48 dp at the density the reference screen has on a phone (2.625 pixels per dp).
    constexpr float kMinArrow = 48 * 2.625f, kMinMargin = 24;
    game::ScrollSnapping* snap = select->scroller;
    auto* dots = ui->stageSelect->GetComponentInChildren<game::PageDots>(true);
    ASSERT_NE(dots, nullptr);
    auto* mask = select->contentPanel->gameObject().GetComponentInParent<platform::RectMask>();
    ASSERT_NE(mask, nullptr);
    auto units = [this](const platform::UiRect& r) {
        const float scale = platform::Canvas::ScaleFactor(
            {static_cast<float>(input().screenWidth), static_cast<float>(input().screenHeight)});
        return platform::Vec2{r.width() / scale, r.height() / scale};
    };
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1080, 1920}, Size{432, 960}, Size{1080, 2520}}) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        input().SetScreenSize(size.w, size.h);
        for (int levelClear : {0, 10}) {  // stage 1 (top row of page 1), stage 11 (top row of page 2)
            store.SetInt("LevelClear", levelClear);
            Open();
            Tap(select->goToCurrrentStage);
            ASSERT_TRUE(RunUntil([snap] { return !snap->gliding(); }, 3));
            const platform::UiRect view = platform::RectTransform::Of(mask->gameObject()).screenRect();
            const platform::UiRect badge =
                platform::RectTransform::Of(*ui->stageButton(levelClear)->selectPanel).screenRect();
            EXPECT_TRUE(view.Contains(badge.min) && view.Contains(badge.max)) << "stage " << levelClear + 1;
            EXPECT_EQ(dots->shown(), levelClear / 10);
        }
        // The header's title keeps clear of the menu button and the star total.
        auto rectOf = [this](const char* name) {
            for (auto* r : ui->stageSelect->GetComponentsInChildren<platform::RectTransform>())
                if (r->gameObject().name == name) return r->screenRect();
            ADD_FAILURE() << "no " << name;
            return platform::UiRect{};
        };
        const platform::UiRect title = rectOf("Title");
        EXPECT_GT(rectOf("StarTotal").min.x, title.max.x);
        EXPECT_LT(platform::RectTransform::Of(select->mainMenu->gameObject()).screenRect().max.x,
                  title.min.x);
        for (Object* arrow : {snap->currPage[0], snap->currPage[1]}) {
            arrow->SetActive(true);
            const platform::UiRect r = platform::RectTransform::Of(*arrow).screenRect();
            EXPECT_GE(units(r).x, kMinArrow);
            EXPECT_GE(units(r).y, kMinArrow);
            const float scale =
                platform::Canvas::ScaleFactor({static_cast<float>(size.w), static_cast<float>(size.h)});
            EXPECT_GE(r.min.x / scale, kMinMargin) << arrow->name;
            EXPECT_GE((static_cast<float>(size.w) - r.max.x) / scale, kMinMargin) << arrow->name;
        }
    }
    input().SetScreenSize(1080, 1920);

    // Half a page dragged to the left and held: page 2's first column follows page 1's second column
    // at the distance the columns keep on one page, and the dot has moved on with the drag.
    store.SetInt("LevelClear", 0);
    Open();
    snap->GoToPage(0);
    ASSERT_TRUE(RunUntil([snap] { return !snap->gliding(); }, 3));
    const float inPageGap = platform::RectTransform::Of(ui->stageButton(1)->gameObject()).screenRect().min.x -
                            platform::RectTransform::Of(ui->stageButton(0)->gameObject()).screenRect().max.x;
    Vec2 from{900, 960}, to{300, 960};
    input().InjectMouseMove(from);
    input().InjectMouseButton(0, true);
    Step();
    for (int i = 1; i <= 6; ++i) {
        input().InjectMouseMove(from + (to - from) * (i / 6.0f));
        Step();
    }
    const platform::UiRect stage2 =
        platform::RectTransform::Of(ui->stageButton(1)->gameObject()).screenRect();
    const platform::UiRect stage11 =
        platform::RectTransform::Of(ui->stageButton(10)->gameObject()).screenRect();
    EXPECT_LT(stage11.min.x, 1080) << "page 2 has come into view";
    const float pageMargins = 1080 - 2 * stage2.width() - inPageGap;  // left and right, on one screen
    EXPECT_LE(stage11.min.x - stage2.max.x, pageMargins + 1) << "no gap wider than the pages' own margins";
    EXPECT_EQ(dots->shown(), 1);
    input().InjectMouseButton(0, false);
    Step();
}

// Locked stages read at a glance: their number against the cover at least 4.5:1, the lock and the
// cover's edge (against the screen behind) at least 3:1.
TEST_F(StageSelect, LockedStagesHaveReadableNumbersAndShapes) {
    auto luminance = [](platform::Color c) {
        auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    auto contrast = [&](platform::Color a, platform::Color b) {
        const float la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };
    Open();
    Object& lock = ui->stageButton(5)->locked->gameObject();
    ASSERT_TRUE(lock.activeInHierarchy());
    auto& cover = *lock.GetComponent<platform::UiImage>();
    EXPECT_EQ(cover.sprite.color.a, 1) << "the cover hides the card under it";
    auto* number = lock.GetComponentInChildren<platform::Text>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text, "6");
    EXPECT_GE(contrast(number->color, cover.sprite.color), 4.5f);
    for (auto* icon : lock.GetComponentsInChildren<platform::UiImage>())
        if (icon != &cover) {
            EXPECT_GE(contrast(icon->sprite.color, cover.sprite.color), 3.0f);
        }
    auto* background =
        ui->stageSelect->transform().GetChild(0)->gameObject().GetComponent<platform::UiImage>();
    ASSERT_NE(background, nullptr);
    EXPECT_GE(cover.outlineWidth, 3);
    EXPECT_GE(contrast(cover.outlineColor, background->sprite.color), 3.0f);
}

// Whatever a damaged or hand-edited progress file holds, the stage select opens at once, adds at most
// 3 stars per stage, keeps stage 1 open, and the next clear is stored as it should be. Read from a real
// SQLite file, as the game reads it.
TEST_F(StageSelect, StoredProgressIsReadWithinItsMeaningFromTheProgressFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "boarding-progress-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    struct Case {
        const char* name;
        int levelClear;
        int stars;  // stored under every stage's key
        const char* total;
        const char* shown;
        int open;  // stages unlocked
        std::vector<int> marked;
        int afterClearingStage1;  // "LevelClear" as read after stage 1 is cleared again
    };
    const Case cases[] = {
        {"a billion stages cleared", 1'000'000'000, 0, "0", "00000000000000000000", 20, {}, 20},
        {"the largest count", INT_MAX, 2, "40", "22222222222222222222", 20, {}, 20},
        {"a negative count", -5, 3, "3", "33333333333333333333", 1, {1}, 1},
        {"the smallest count", INT_MIN, 0, "0", "00000000000000000000", 1, {1}, 1},
        {"the largest stars", 20, INT_MAX, "60", "33333333333333333333", 20, {}, 20},
        {"negative stars", 3, -100, "0", "00000000000000000000", 4, {4}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScene();
        const std::filesystem::path file = folder / (std::string(c.name) + ".db");
        {
            platform::KeyValueStore written = platform::KeyValueStore::Open(file);
            written.SetInt("LevelClear", c.levelClear);
            for (int n = 1; n <= testing_support::ShippedStages(); ++n)
                written.SetInt("Level" + std::to_string(n), c.stars);
        }
        store = platform::KeyValueStore::Open(file);
        ASSERT_TRUE(store.IsPersistent());
        ScreensFixture::SetUp();
        Boot();
        select = ui->uiStage;
        EXPECT_EQ(stages->currStage,
                  std::min(std::max(c.levelClear, 0), testing_support::ShippedStages()) + 1)
            << "the first stage to play";
        Open();
        EXPECT_EQ(select->totalStar->text, c.total);
        EXPECT_EQ(StarsShown(), c.shown);
        EXPECT_EQ(Marked(), c.marked);
        int open = 0;
        for (int s = 0; s < testing_support::ShippedStages(); ++s)
            open += ui->stageButton(s)->gameObject().GetComponent<platform::Button>()->interactable ? 1 : 0;
        EXPECT_EQ(open, c.open);

        stages->currStage = 0;
        ui->UIState(UIManager::kGameplay);
        json->train = 3;
        ui->SaveStar();
        EXPECT_EQ(game::SavedProgress::LevelClear(&store, testing_support::ShippedStages()),
                  c.afterClearingStage1);
    }
    store = platform::KeyValueStore::InMemory();
    std::filesystem::remove_all(folder);
}

}  // namespace

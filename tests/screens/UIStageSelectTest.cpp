// The stage select on the real screen: the star total, each stage's stars, the mark on the next stage,
// the locked message, the way back to the menu, and the jump to the page of the next stage.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SavedProgress.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/ScreensFixture.h"
#include "screens/ScrollSnapping.h"
#include "screens/StageButton.h"
#include "screens/UIResult.h"
#include "screens/UIStageSelect.h"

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
        for (int s = 0; s < 20; ++s) {
            int n = 0;
            for (int k = 0; k < 3; ++k) n += select->EarnedStar(s, k)->activeSelf() ? 1 : 0;
            out += static_cast<char>('0' + n);
        }
        return out;
    }
    /// The stages carrying the next-stage mark (1-based).
    std::vector<int> Marked() const {
        std::vector<int> out;
        for (int s = 0; s < 20; ++s)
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
    store.SetInt("LevelClear", 20);
    for (int n = 1; n <= 20; ++n) store.SetInt("Level" + std::to_string(n), 1 + n % 3);
    Open();
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(select->totalStar->text, "41");
    for (int s = 0; s < 20; ++s)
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
    EXPECT_EQ(Sounds(), std::vector<std::string>{Sfx(0)});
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
        int open;                // stages unlocked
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
            for (int n = 1; n <= 20; ++n) written.SetInt("Level" + std::to_string(n), c.stars);
        }
        store = platform::KeyValueStore::Open(file);
        ASSERT_TRUE(store.IsPersistent());
        ScreensFixture::SetUp();
        Boot();
        select = ui->uiStage;
        EXPECT_EQ(stages->currStage, std::min(std::max(c.levelClear, 0), 20) + 1) << "the first stage to play";
        Open();
        EXPECT_EQ(select->totalStar->text, c.total);
        EXPECT_EQ(StarsShown(), c.shown);
        EXPECT_EQ(Marked(), c.marked);
        int open = 0;
        for (int s = 0; s < 20; ++s)
            open += ui->stageButton(s)->gameObject().GetComponent<platform::Button>()->interactable ? 1 : 0;
        EXPECT_EQ(open, c.open);

        stages->currStage = 0;
        ui->UIState(UIManager::kGameplay);
        json->train = 3;
        ui->SaveStar();
        EXPECT_EQ(game::SavedProgress::LevelClear(&store), c.afterClearingStage1);
    }
    store = platform::KeyValueStore::InMemory();
    std::filesystem::remove_all(folder);
}

}  // namespace

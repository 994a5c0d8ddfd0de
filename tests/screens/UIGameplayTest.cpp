// The gameplay HUD on the real gameplay screen: its stars against the stage's thresholds, its reset
// when it closes, the undo button's guard, and the arrows that pick the joystick's piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pieces/Drags.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/ScreensFixture.h"
#include "screens/UIGameplay.h"
#include "screens/UIPaused.h"

namespace {

using game::UIManager;
using platform::Object;

// The fixture boots the screens and opens the HUD on a stage, so each test starts in play with no
// penalties. Tests drive the HUD by real taps or through the screen manager, then compare the
// penalty count, the star objects that are active and the HUD's own star number. A penalty takes
// two calls in order: PlusUndo raises the count, then StarCountGameplay brings the stars in line
// with it. The HUD's piece list and the placement record are shared state that tests fill by hand,
// since no stage data is loaded to spawn a train.
class Hud : public screens_testing::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Boot();
        hud = ui->uiGameplay;
        // The index is zero-based: 4 is shown as "Stage 5" and its result is stored under
        // "Level5".
        stages->currStage = 4;
        ui->UIState(UIManager::kGameplay);
        Step();
    }
    // Counts the star objects themselves, so a HUD whose shownStars disagrees with what is on
    // screen is caught.
    int StarsShown() const {
        int n = 0;
        for (Object* s : hud->starCount) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    /// `n` pieces for the train, those in `placed` already placed.
    void MakePieces(int n, std::vector<int> placed) {
        // Both lists start empty, or pieces and placements of the previous case would mix with
        // this one. The old piece objects stay in the scene; only the list forgets them.
        hud->pieces.clear();
        record->placed.clear();
        for (int k = 0; k < n; ++k) {
            Object& piece = scene().CreateObject("Piece" + std::to_string(k));
            piece.AddComponent<game::Drags>();
            hud->pieces.push_back(&piece);
        }
        for (int k : placed) {
            // A placement lives in two places, the piece's flag and one entry in the record, and
            // both are set so that they agree. The index is not checked, so every number in
            // `placed` must be below `n`.
            hud->pieces[static_cast<size_t>(k)]->GetComponent<game::Drags>()->isPlaced = true;
            record->placed.push_back(1);
        }
        Step();
    }
    game::UIGameplay* hud = nullptr;
};

TEST_F(Hud, ShowsTheStageNumberAndWhichTrainIsAtThePlatform) {
    EXPECT_EQ(hud->currLevel->text, "Stage 5");
    // The step from 3 back to 1 shows that the label follows the train number down as well as up.
    for (int train : {1, 2, 3, 1}) {
        json->train = train;
        Step();
        EXPECT_EQ(hud->trainText->text, "Train " + std::to_string(train) + " of 3");
    }
}

TEST_F(Hud, StarsDropAsThePenaltyCountMeetsTheThresholds) {
    struct Case {
        std::vector<int> thresholds;
        // With {1, 3, 5} the third star goes when the count reaches 3 and the second when it
        // reaches 5: counts 0 to 2 show three stars, 3 and 4 show two, 5 and 6 show one. The last
        // entry of each row goes one past the final loss, where one star remains.
        std::vector<int> starsAtCount;  // index: the count
    };
    const Case cases[] = {
        {{1, 2, 3}, {3, 3, 2, 1, 1}},
        {{1, 3, 5}, {3, 3, 3, 2, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.thresholds[1] << "," << c.thresholds[2]);
        SetThresholds(c.thresholds);
        ui->UIState(UIManager::kMainMenu);  // closing the HUD starts the next stage at three stars
        ui->UIState(UIManager::kGameplay);
        for (size_t count = 0; count < c.starsAtCount.size(); ++count) {
            // Count 0 is checked before any penalty, so the first pass also proves that reopening
            // the HUD restored all three stars.
            if (count > 0) {
                ui->PlusUndo();  // the way a bump between people counts
                ui->StarCountGameplay();
            }
            EXPECT_EQ(ui->UndoCount(), static_cast<int>(count));
            EXPECT_EQ(StarsShown(), c.starsAtCount[count]) << "at count " << count;
            EXPECT_EQ(hud->shownStars(), c.starsAtCount[count]);
        }
    }
}

TEST_F(Hud, ClosingTheGameplayScreenForgetsTheCountAndTheLostStars) {
    // The fixture's thresholds are 1, 2, 3, so the third penalty meets the last of them and leaves
    // one star.
    for (int k = 0; k < 3; ++k) {
        ui->PlusUndo();
        ui->StarCountGameplay();
    }
    ASSERT_EQ(StarsShown(), 1);
    ui->UIState(UIManager::kPaused);
    EXPECT_EQ(ui->UndoCount(), 3) << "the HUD stays open under the pause screen";
    ui->UIState(UIManager::kMainMenu);
    EXPECT_EQ(ui->UndoCount(), 0);
    EXPECT_EQ(StarsShown(), 3);
    EXPECT_EQ(hud->shownStars(), 3);
}

// The back key in play is a detour: it pauses, and pressed again it resumes the same stage. What the
// stage counted, and the stars it lost, stay; the result then rates that count.
TEST_F(Hud, TheBackKeyDetourKeepsTheCountAndTheResultRatesIt) {
    for (int k = 0; k < 2; ++k) {
        ui->PlusUndo();
        ui->StarCountGameplay();
    }
    ASSERT_EQ(StarsShown(), 2);
    PressBack();
    ASSERT_EQ(State(), UIManager::kPaused) << "the back key in play pauses, it does not offer to leave";
    PressBack();
    ASSERT_EQ(State(), UIManager::kGameplay);
    EXPECT_EQ(ui->UndoCount(), 2);
    EXPECT_EQ(StarsShown(), 2);
    EXPECT_EQ(hud->shownStars(), 2);

    // The stage is put at its last train, the state in which a finished stage is rated. The count
    // of 2 meets the middle threshold but not the last, hence two stars.
    json->train = 3;
    ui->SaveStar();
    Step();
    EXPECT_EQ(State(), UIManager::kResult);
    EXPECT_EQ(Stored("Level5"), 2) << "two penalties against thresholds 1, 2, 3";
    EXPECT_EQ(ui->UndoCount(), 0) << "the stage ended with the result";
}

TEST_F(Hud, LeavingForTheMenuFromThePauseScreenForgetsTheCount) {
    for (int k = 0; k < 3; ++k) {
        ui->PlusUndo();
        ui->StarCountGameplay();
    }
    ASSERT_EQ(StarsShown(), 1);
    // The same reset as a direct switch to the menu, but reached by taps with the pause screen in
    // between, where the count is still kept.
    Tap(hud->pause);
    ASSERT_EQ(State(), UIManager::kPaused);
    auto* paused = ui->paused->GetComponentInChildren<game::UIPaused>(true);
    ASSERT_NE(paused, nullptr);
    Tap(paused->backMenu);
    ASSERT_EQ(State(), UIManager::kMainMenu);
    EXPECT_EQ(ui->UndoCount(), 0);
    EXPECT_EQ(StarsShown(), 3);
    EXPECT_EQ(hud->shownStars(), 3);
}

TEST_F(Hud, UndoCountsOnlyAnUndoThatTakesEffect) {
    Object& piece = scene().CreateObject("Piece");
    piece.AddComponent<game::Drags>();
    Step();
    struct Case {
        const char* name;
        // All three values must be set for an undo to count. The second row lacks only canUndo,
        // the third only checkWin, and the first has neither moved nor checkWin.
        int moved, checkWin;
        bool canUndo;
        int countAfter;
    };
    const Case cases[] = {
        {"nothing placed", 0, 0, true, 0},
        {"people still walking", 1, 1, false, 0},
        {"a first person not arrived", 1, 0, true, 0},
        {"a placement that stands", 1, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record->moved = c.moved;
        record->checkWin = c.checkWin;
        record->pieceMoved = c.moved;
        // The record is refilled for each case because a successful undo empties it. It holds one
        // placement even when moved is 0, so a refused undo is refused by the guard and not for
        // want of something to take back.
        record->blockPlaced = {&piece};
        record->lastPos = {{4, 0, -3}};
        record->placed = {0};
        record->lastPosChild.clear();
        gm->canUndo = c.canUndo;
        hud->undoCount = 0;
        ClearSounds();
        Tap(hud->undo);
        EXPECT_EQ(hud->undoCount, c.countAfter);
        // The click sounds for a refused undo too, and exactly once.
        EXPECT_EQ(Sounds(), std::vector<std::string>{Sfx(game::AudioManager::kClick)});
        if (c.countAfter == 1) {
            EXPECT_EQ(record->moved, 0);
            EXPECT_TRUE(record->blockPlaced.empty()) << "the placement was taken back";
        } else {
            EXPECT_EQ(record->moved, c.moved) << "nothing was taken back";
        }
    }
}

TEST_F(Hud, ArrowsWrapAroundAndSkipPlacedPieces) {
    struct Case {
        const char* name;
        std::vector<int> placed;
        // For example, with 3 and 0 placed, right from 2 passes over 3, wraps to 0, passes over
        // that and stops at 1.
        int from;
        bool right;
        int to;
    };
    const Case cases[] = {
        {"left from the first wraps to the last", {}, 0, false, 3},
        {"right from the last wraps to the first", {}, 3, true, 0},
        {"right skips a placed piece", {1}, 0, true, 2},
        {"left skips placed pieces across the wrap", {0, 3}, 1, false, 2},
        {"right skips placed pieces across the wrap", {3, 0}, 2, true, 1},
        {"every piece placed: nothing moves", {0, 1, 2, 3}, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePieces(4, c.placed);
        hud->current = c.from;
        // Emptied so that the check below can only pass if this tap chose the piece.
        hud->tempPiece = nullptr;
        ClearSounds();
        Tap(c.right ? hud->rightArrow : hud->leftArrow);
        EXPECT_EQ(hud->current, c.to);
        EXPECT_EQ(Sounds(), std::vector<std::string>{Sfx(game::AudioManager::kClick)});
        if (c.placed.size() < 4) {
            EXPECT_EQ(hud->tempPiece, hud->pieces[static_cast<size_t>(c.to)]->GetComponent<game::Drags>());
        }
    }
}

TEST_F(Hud, AJoystickPlacementSelectsTheFirstUnplacedPiece) {
    MakePieces(4, {0, 2});
    hud->current = 2;
    // AddLast pushes the current index onto lastCurrent before it picks a new one, and RemoveLast
    // pops it back.
    hud->AddLast();
    EXPECT_EQ(hud->current, 1) << "the first unplaced in spawn order, not a neighbour";
    // New pieces do not clear lastCurrent, so the history runs on: 2 from the first call, then 1
    // from the next. The two RemoveLast calls return them in reverse.
    MakePieces(2, {0, 1});
    hud->current = 1;
    hud->AddLast();
    EXPECT_EQ(hud->current, 1) << "a full train keeps the selection";
    EXPECT_EQ(hud->lastCurrent, (std::vector<int>{2, 1}));
    hud->RemoveLast();
    EXPECT_EQ(hud->current, 1);
    hud->RemoveLast();
    EXPECT_EQ(hud->current, 2);
}

}  // namespace

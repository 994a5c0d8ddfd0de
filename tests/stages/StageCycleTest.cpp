// The train cycle in the booted scene: the grid reset from a small hand-written layout, a train's
// departure when its last piece is in, leaving the stage from the second train, and the music of a
// rush-hour stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/AudioManager.h"
#include "core/MobManager.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/render/MeshRenderer.h"
#include "stages/Json.h"
#include "support/GameFixture.h"

namespace {

using game::Drops;
using platform::Object;

// Checks a train's life on the booted scene in three parts. The grid tests write the three seat
// rows by hand, call ResetGrid, and compare the taken list, the cell colours and the bystanders
// with the input. The departure tests start stage 1, bring the moved count up to limitPlace and
// let MiniStageClear load the second train, or leave from there through ResetGame. The music test
// follows the playing clip across the three trains of a rush-hour stage. Cells are numbered 1 to
// 30 here, ten to a row, while gridDrops counts from 0.
const platform::Color kWhite{1, 1, 1, 1};
const platform::Color kRed = platform::Color::Bytes(255, 45, 45);

class StageCycleTest : public testing_support::GameFixture {
protected:
    game::Json& data() { return *game::Json::Instance; }
    game::MobManager& mobs() { return *game::MobManager::Instance; }
    Drops* Cell(int n) { return gm().gridDrops[static_cast<size_t>(n - 1)]; }
    // Inverse of Cell. Returns 0 for a cell that is not in the grid, which cannot be mistaken for
    // a real number because those start at 1.
    int NumberOf(const Drops* cell) {
        auto it = std::find(gm().gridDrops.begin(), gm().gridDrops.end(), cell);
        return it == gm().gridDrops.end() ? 0 : static_cast<int>(it - gm().gridDrops.begin()) + 1;
    }
    platform::Color ColourOf(int n) {
        return Cell(n)->GetComponent<platform::MeshRenderer>()->material.color();
    }
    std::vector<Object*> ActiveBystanders() {
        std::vector<Object*> active;
        for (Object* b : mobs().Lists)
            if (b->activeSelf()) active.push_back(b);
        return active;
    }
    /// Writes the working rows with the given cells taken and every other free, then resets the grid.
    void ResetGridWithTaken(const std::vector<int>& taken) {
        // In the working rows 1 means free and 0 means taken, so all rows are filled with 1 before
        // the taken cells are cleared.
        data().isPlaced1.fill(1);
        data().isPlaced2.fill(1);
        data().isPlaced3.fill(1);
        for (int n : taken) {
            // Cells 1 to 10 are in the first row, 11 to 20 in the second and the rest in the
            // third. Cell 30 gives (30 - 1) % 10 = 9, the last entry of the third row.
            auto& row = n <= 10 ? data().isPlaced1 : n <= 20 ? data().isPlaced2 : data().isPlaced3;
            row[static_cast<size_t>((n - 1) % 10)] = 0;
        }
        stages().ResetGrid();
    }
    // Keeps the order of whereToDrop, since the grid cases check the order as well as the
    // contents.
    std::vector<int> TakenList() {
        std::vector<int> numbers;
        for (Drops* cell : record().whereToDrop) numbers.push_back(NumberOf(cell));
        return numbers;
    }
};

// ---------------------------------------------------------------- the grid reset

struct GridCase {
    // Used as the test name suffix, so it may hold only characters that GoogleTest accepts in a
    // name, and must differ from the other cases.
    const char* name;
    std::vector<int> taken;     ///< cells written as taken
    std::vector<int> expected;  ///< the taken list the reset builds, in its order
};

class ResetGridTest : public StageCycleTest, public ::testing::WithParamInterface<GridCase> {};

// Lists the cells of the first rows column by column, the order in which the reset records taken
// cells. Three rows give 1, 11, 21, 2, 12, 22 and so on; one row gives plain 1 to 10.
std::vector<int> ColumnOrder(int rows) {
    std::vector<int> order;
    for (int i = 1; i <= 10; ++i)
        for (int r = 0; r < rows; ++r) order.push_back(i + 10 * r);
    return order;
}

TEST_P(ResetGridTest, ColoursTheTakenCellsAndPutsOneBystanderOnEach) {
    // The counts below are only meaningful if the boot left no taken cell and no active bystander
    // behind.
    ASSERT_TRUE(record().whereToDrop.empty());
    ASSERT_TRUE(ActiveBystanders().empty());
    ResetGridWithTaken(GetParam().taken);

    EXPECT_EQ(TakenList(), GetParam().expected);
    std::set<int> taken(GetParam().expected.begin(), GetParam().expected.end());
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(ColourOf(n), taken.count(n) ? kRed : kWhite) << "cell " << n;

    std::vector<Object*> bystanders = ActiveBystanders();
    ASSERT_EQ(bystanders.size(), taken.size());
    std::set<int> occupied;
    for (Object* b : bystanders) {
        int on = 0;
        // A bystander is matched to a cell by position alone; on stays 0 if no taken cell lies
        // within the tolerance.
        for (int n : taken)
            if ((b->transform().position() - Cell(n)->transform().position()).Length() < 1e-4f) on = n;
        EXPECT_NE(on, 0) << b->name << " stands on no taken cell";
        occupied.insert(on);
        // Yaw must be a whole number of degrees below 180. The angle read back from the rotation
        // may be slightly off, so it is rounded before the limit is checked.
        float yaw = b->transform().rotation().EulerAngles().y;
        EXPECT_NEAR(yaw, std::round(yaw), 1e-2) << b->name;
        EXPECT_LT(std::round(yaw), 180.0f) << b->name;
        EXPECT_NEAR(b->transform().rotation().EulerAngles().x, 0, 1e-2) << b->name;
    }
    // Two bystanders on one cell would collapse into one set entry and leave another cell missing,
    // which the count check above cannot notice.
    EXPECT_EQ(occupied, taken) << "one bystander per taken cell";
}

// In the scattered case 11 comes before 2 because it is in column 1 and 2 is in column 2; 30 is in
// column 10 and comes last.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ResetGridTest,
    ::testing::Values(GridCase{"AllFree", {}, {}},
                      GridCase{"RowOneTaken", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ColumnOrder(1)},
                      GridCase{"ScatteredColumnByColumn", {2, 11, 30}, {11, 2, 30}},
                      GridCase{"AllTaken", ColumnOrder(3), ColumnOrder(3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageCycleTest, ResetGridWithEveryBystanderInUseLeavesTheCellEmptyAndReturns) {
    // Leaves no inactive bystander for the reset to pick.
    for (Object* b : mobs().Lists) b->SetActive(true);
    std::vector<platform::Vec3> before;
    for (Object* b : mobs().Lists) before.push_back(b->transform().position());

    ResetGridWithTaken({7});  // would spin forever if the draw waited for an inactive bystander

    // The cell is still recorded and coloured as taken, even though nobody could be put on it.
    EXPECT_EQ(TakenList(), std::vector<int>{7});
    EXPECT_EQ(ColourOf(7), kRed);
    for (size_t i = 0; i < mobs().Lists.size(); ++i)
        EXPECT_EQ(mobs().Lists[i]->transform().position(), before[i])
            << mobs().Lists[i]->name << " was moved";
}

// ---------------------------------------------------------------- departure and leaving

class TrainCycleTest : public StageCycleTest {
protected:
    void SetUp() override {
        StageCycleTest::SetUp();
        StartStage(1);
        ASSERT_EQ(stages().currStage, 0);
        ASSERT_FALSE(data().rushHour);
        ASSERT_EQ(data().train, 1);
    }
    /// Sends the first train off as its last placement would.
    void DepartFirstTrain() {
        // Sets the count directly instead of dropping pieces, so no piece is really seated and no
        // person walks.
        record().moved = data().limitPlace;
        stages().MiniStageClear();
    }
};

TEST_F(TrainCycleTest, TrainWaitsUntilEveryPieceIsInThenLoadsTheSecondAtOnce) {
    const int limit = data().limitPlace;
    const std::vector<int> firstPieces = data().piece;
    // One short of the limit: the call must leave the train, its pieces and the count untouched.
    record().moved = limit - 1;
    stages().MiniStageClear();
    EXPECT_EQ(data().train, 1);
    EXPECT_TRUE(gm().isGameplay);
    EXPECT_EQ(record().moved, limit - 1);
    EXPECT_EQ(data().piece, firstPieces);

    DepartFirstTrain();
    EXPECT_EQ(data().train, 2);
    EXPECT_FALSE(gm().isGameplay);
    // Entry 0 belongs to stage 1, matching the currStage of 0 checked in SetUp.
    const game::StageDoor2& second = data().stageDoor2[0];
    EXPECT_EQ(data().limitPlace, second.LimitPlace);
    for (int k = 0; k < second.LimitPlace; ++k) {
        size_t i = static_cast<size_t>(k);
        EXPECT_EQ(data().piece[i], second.piece[i]) << "slot " << k;
        ASSERT_NE(stages().pieceList[i], nullptr) << "slot " << k;
        EXPECT_TRUE(stages().pieceList[i]->activeSelf());
    }
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(data().isPlaced1[i], second.isPlaced1[i]) << "seat " << i + 1;
    EXPECT_EQ(record().moved, 0);
}

TEST_F(TrainCycleTest, LeavingFromTheSecondTrainResetsEverything) {
    DepartFirstTrain();
    ASSERT_TRUE(RunUntil([this] { return gm().isGameplay; }, 20));
    // Gives the pieces time to slide into their slots, as the fixture's StartStage does for a
    // first train.
    RunSeconds(1.2);
    ASSERT_GE(data().limitPlace, 2) << "one placement must not end this train";
    ASSERT_FALSE(ActiveBystanders().empty()) << "the second train arrives with seats taken";

    // One piece seated for real, on the first free cells.
    Object* piece = stages().pieceList[0];
    ASSERT_NE(piece, nullptr);
    auto& drags = *piece->GetComponent<game::Drags>();
    record().whereToDropTemp.clear();
    // Fills the drop candidates by hand with as many free cells as the piece has children, lowest
    // numbers first. Up then places the piece on them as if it had been dragged there; the cells
    // need not match its shape.
    for (int n = 1; n <= 30 && record().whereToDropTemp.size() < drags.child.size(); ++n)
        if (std::find(record().whereToDrop.begin(), record().whereToDrop.end(), Cell(n)) ==
            record().whereToDrop.end())
            record().whereToDropTemp.push_back(Cell(n));
    drags.Up();
    ASSERT_TRUE(drags.isPlaced);
    // Equal counters alone could also mean 0 and 0, before anyone set off. Requiring checkWin to
    // be 1 as well makes sure the placement has run its course, so the zeros below are the work of
    // ResetGame.
    ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && record().checkWin == 1; }, 30));

    gm().ResetGame();

    EXPECT_EQ(data().train, 1);
    // Goes through the whole pool rather than pieceList, so a copy left active outside the current
    // slots is found too.
    for (auto& [tag, queue] : stages().pieceDict)
        for (Object* copy : queue)
            EXPECT_FALSE(copy->activeSelf()) << "a piece of tag " << tag << " is shown";
    EXPECT_TRUE(ActiveBystanders().empty());
    EXPECT_TRUE(record().whereToDrop.empty());
    EXPECT_TRUE(record().blockPlaced.empty());
    EXPECT_EQ(record().moved, 0);
    EXPECT_EQ(record().checkWin, 0);
    EXPECT_EQ(record().pieceMoved, 0);
    EXPECT_EQ(gm().checkDrop, 0);
    EXPECT_EQ(gm().hasArrived, 0);
}

// Rush hour sounds different: its own arrangement from the first train until the last one leaves.
TEST_F(StageCycleTest, ARushHourStagePlaysItsOwnMusicUntilItsLastTrainLeaves) {
    game::AudioManager& audio = *game::AudioManager::Instance();
    // Asks for the clip again on each call, so later checks see the current one; clips are
    // compared by pointer.
    auto playing = [&] { return audio.audioSourceBGM->playingClip(); };
    ASSERT_EQ(playing(), audio.BGM[game::AudioManager::kMusic].get()) << "the boot's music";
    StartStage(5);
    ASSERT_TRUE(data().rushHour);
    EXPECT_EQ(playing(), audio.BGM[game::AudioManager::kRushHourMusic].get());
    // The rush-hour sound comes from a clip of its own, not from the everyday one played faster.
    EXPECT_FLOAT_EQ(audio.audioSourceBGM->pitch(), 1);
    // Two calls take the stage from train 1 to 2 and from 2 to 3; the third call, after the loop,
    // sends the last train off.
    for (int train = 1; train <= 2; ++train) {
        stages().MiniStageClear();
        ASSERT_EQ(data().train, train + 1);
        EXPECT_EQ(playing(), audio.BGM[game::AudioManager::kRushHourMusic].get()) << "train " << train + 1;
    }
    stages().MiniStageClear();
    EXPECT_TRUE(RunUntil([&] { return playing() == audio.BGM[game::AudioManager::kMusic].get(); }, 10))
        << "the everyday music is back once the last train has left";
}

}  // namespace

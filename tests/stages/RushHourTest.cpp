// The rush-hour draw in the booted scene over many seeded draws, and the controller leaving ordinary
// stages alone.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "stages/Json.h"
#include "stages/RushHour.h"
#include "stages/RushHourDraw.h"
#include "support/GameFixture.h"

namespace {

// Drives the rush-hour controller on the booted scene and reads back the two fields it leaves
// behind, stagePool (the drawn layout) and pool. One test calls RushPool thousands of times for a
// stage index and checks how often layouts come up; another calls RushStart for three trains in a
// row, with MiniStageReset after each, and looks for repeats. The last two put marker values in
// both fields and check that they survive a call that draws nothing. Stage indexes count from 0,
// so index 4 is stage 5.
class RushHourTest : public testing_support::GameFixture {
protected:
    game::RushHour& rush() { return *game::RushHour::Instance; }
};

struct DrawCase {
    int index;
    int hardFirst, hardEnd;  ///< the range drawn on a low roll, [first, end)
    // Expected fraction of draws inside that range; the rest must land on layouts 0 to 8. With {4,
    // 9, 14, 0.8}, about 8,000 of the 10,000 draws fall on 9 to 13.
    double hardShare;
};

class RushPoolTest : public RushHourTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RushPoolTest, TenThousandDrawsFollowTheStageOdds) {
    const DrawCase& c = GetParam();
    ASSERT_NE(game::RushHour::Instance, nullptr);
    constexpr int kDraws = 10000;
    std::array<int, 20> seen{};
    int hard = 0;
    for (int i = 0; i < kDraws; ++i) {
        rush().RushPool(c.index);
        int layout = rush().stagePool;
        ASSERT_GE(layout, 0);
        // Stops the test on failure, because the layout is used as an index into seen just below.
        ASSERT_LE(layout, 18) << "draw " << i;
        ASSERT_GE(rush().pool, 0);
        ASSERT_LE(rush().pool, 9);
        ++seen[static_cast<size_t>(layout)];
        if (layout >= c.hardFirst && layout < c.hardEnd) {
            ++hard;
        } else {
            EXPECT_LT(layout, 9) << "draw " << i << " is in neither range";
        }
    }
    // For independent draws the standard deviation at a share of 0.5 is sqrt(0.25 / 10000) =
    // 0.005, so 0.02 leaves four deviations of room.
    EXPECT_NEAR(static_cast<double>(hard) / kDraws, c.hardShare, 0.02);
    for (int layout = 0; layout < 9; ++layout) EXPECT_GT(seen[static_cast<size_t>(layout)], 0) << layout;
    for (int layout = c.hardFirst; layout < c.hardEnd; ++layout)
        EXPECT_GT(seen[static_cast<size_t>(layout)], 0) << layout;
    EXPECT_EQ(seen[14], 0) << "layout 14 is never drawn";
}

INSTANTIATE_TEST_SUITE_P(Stages, RushPoolTest,
                         ::testing::Values(DrawCase{4, 9, 14, 0.8}, DrawCase{9, 9, 14, 0.7},
                                           DrawCase{14, 9, 14, 0.6}, DrawCase{19, 15, 19, 0.5}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.index + 1); });

// Played stage after stage, the three trains of a rush-hour stage never share a layout, and every layout
// the stage can draw comes up.
TEST_F(RushHourTest, TheTrainsOfAStageNeverRepeatALayoutAndEveryReachableOneIsDrawn) {
    game::Json& data = *game::Json::Instance;
    for (int index : {4, 9, 14, 19}) {
        SCOPED_TRACE("stage index " + std::to_string(index));
        std::set<int> drawn;
        for (int stage = 0; stage < 150; ++stage) {
            data.rushHour = true;
            stages().currStage = index;
            std::set<int> thisStage;
            for (int train = 1; train <= 3; ++train) {
                data.train = train;
                rush().RushStart();
                EXPECT_TRUE(thisStage.insert(rush().stagePool).second)
                    << "train " << train << " got layout " << rush().stagePool << " again";
                stages().MiniStageReset();
            }
            drawn.insert(thisStage.begin(), thisStage.end());
        }
        // The set iterates in ascending order, so this comparison also needs Reachable to return
        // its layouts sorted and without duplicates.
        const std::vector<int> reachable = game::RushHourDraw::Reachable(index);
        EXPECT_EQ(std::vector<int>(drawn.begin(), drawn.end()), reachable);
    }
    data.train = 1;
}

TEST_F(RushHourTest, AnIndexThatDoesNotDrawKeepsTheLastLayout) {
    rush().stagePool = 7;
    rush().pool = 3;
    // Covers the direct neighbours of drawing indexes (3 and 5 around 4, 18 and 20 around 19) and
    // a negative index.
    for (int index : {0, 3, 5, 18, 20, -1}) {
        rush().RushPool(index);
        EXPECT_EQ(rush().stagePool, 7) << index;
        EXPECT_EQ(rush().pool, 3) << index;
    }
}

TEST_F(RushHourTest, RushStartInAnOrdinaryStageChangesNothing) {
    StartStage(1);
    game::Json& data = *game::Json::Instance;
    ASSERT_FALSE(data.rushHour);
    rush().stagePool = 11;
    rush().pool = 2;
    // This and the snapshots below are copies, not references, so the later checks compare against
    // the state before the call.
    const std::vector<int> piece = data.piece;
    const int limit = data.limitPlace;
    const auto row1 = data.isPlaced1, row2 = data.isPlaced2, row3 = data.isPlaced3;
    const auto slots = stages().pieceList;
    const auto queues = stages().pieceDict;

    rush().RushStart();

    EXPECT_EQ(rush().stagePool, 11);
    EXPECT_EQ(rush().pool, 2);
    EXPECT_EQ(data.piece, piece);
    EXPECT_EQ(data.limitPlace, limit);
    EXPECT_EQ(data.isPlaced1, row1);
    EXPECT_EQ(data.isPlaced2, row2);
    EXPECT_EQ(data.isPlaced3, row3);
    EXPECT_EQ(stages().pieceList, slots);
    EXPECT_EQ(stages().pieceDict, queues) << "no piece was handed out";
}

}  // namespace

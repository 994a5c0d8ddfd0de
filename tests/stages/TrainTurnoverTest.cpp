// How trains turn over in the booted scene: the next train opens briskly after the last person sits, a
// cheer plays on each departure, the last train is seen leaving before the result, and a rush-hour
// train is announced as it pulls in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/StageStarter.h"
#include "core/SavedProgress.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/PlacementSolver.h"
#include "platform/anim/Animator.h"
#include "platform/render/Light.h"
#include "platform/sdk/Vibrator.h"
#include "platform/ui/Text.h"
#include "stages/Json.h"
#include "stages/RushHourLight.h"
#include "stages/TrainCheer.h"
#include "support/GameFixture.h"
#include "support/ShippedStages.h"

namespace {

using game::UIManager;

// Times what the player sees and feels between trains, on the scene's own clock. A train is either
// seated for real, with PlacementSolver choosing the seats and Drags::Up placing each group, or
// sent off by setting the counters and calling MiniStageClear. The tests then run the scene until
// a state appears: the cheer, open play, or the result screen. They also check that leaving
// through ResetGame cancels a pending result, and that the banner and light follow the rush-hour
// state.
class TrainTurnoverTest : public testing_support::GameFixture {
protected:
    game::Json& data() { return *game::Json::Instance; }
    game::TrainCheer& cheer() { return *gm()._trains->GetComponent<game::TrainCheer>(); }
    int State() { return UIManager::Instance()->currentState(); }

    /// Drops every group of the train in play on a seating the solver finds, as a player would.
    void SeatTheWholeTrain() {
        // Only the first limitPlace entries of piece belong to this train, and their order matches
        // the slots in pieceList used below.
        std::vector<int> pieces(data().piece.begin(), data().piece.begin() + data().limitPlace);
        const game::PlacementSolver solver(
            pieces, game::PlacementSolver::FreeSeats(data().isPlaced1, data().isPlaced2, data().isPlaced3));
        const auto seating = solver.FindPlacement();
        ASSERT_TRUE(seating);
        for (size_t k = 0; k < pieces.size(); ++k) {
            auto& drags = *stages().pieceList[k]->GetComponent<game::Drags>();
            record().whereToDropTemp.clear();
            // The solver numbers seats from 1, so seat 1 is gridDrops[0].
            for (int seat : (*seating)[k])
                record().whereToDropTemp.push_back(gm().gridDrops[static_cast<size_t>(seat - 1)]);
            drags.Up();
            ASSERT_TRUE(drags.isPlaced) << "group " << k;
            Step();
        }
    }
    // Both parts are needed: moved says that all groups are placed, and the equal counters say
    // that the people sent to their seats have arrived.
    bool EveryoneSeated() { return record().moved == data().limitPlace && gm().checkDrop == gm().hasArrived; }
    double Now() { return scene().time().time; }
};

TEST_F(TrainTurnoverTest, TheNextTrainOpensWithinThreeSecondsOfTheLastSeatAfterACheer) {
    auto& vibrator = scene().AddSystem<platform::Vibrator>();
    StartStage(1);
    SeatTheWholeTrain();
    ASSERT_TRUE(RunUntil([this] { return EveryoneSeated(); }, 30));
    const double seated = Now();
    // Taken as a baseline, so requests made while the groups were being seated do not count
    // towards the cheer.
    const int buzzes = vibrator.requestCount();

    ASSERT_TRUE(RunUntil([this] { return cheer().IsCheering(); }, 3)) << "the departure cheers";
    const auto& lines = cheer().praiseLines;
    // Accepts any of the praise lines, so the test does not depend on which one is shown.
    EXPECT_NE(std::find(lines.begin(), lines.end(), cheer().praise->text), lines.end());
    EXPECT_TRUE(cheer().cheer->activeSelf());
    EXPECT_EQ(vibrator.requestCount(), buzzes + 1) << "vibration is on by default";

    ASSERT_TRUE(RunUntil([this] { return gm().isGameplay; }, 5));
    // This is the real limit; the 5 seconds above only stop the wait if play never opens.
    EXPECT_LE(Now() - seated, 3.0) << "from the last person seated to the next train open for play";
    EXPECT_EQ(data().train, 2);
    EXPECT_FALSE(cheer().cheer->activeSelf()) << "the cheer is over before play opens";
}

TEST_F(TrainTurnoverTest, WithVibrationOffTheCheerDoesNotBuzz) {
    auto& vibrator = scene().AddSystem<platform::Vibrator>();
    game::SavedProgress::SetVibration(&store, false);
    StartStage(1);
    // Skips the seating, so the expected total of vibration requests is simply 0.
    record().moved = data().limitPlace;
    stages().MiniStageClear();
    ASSERT_TRUE(RunUntil([this] { return cheer().IsCheering(); }, 3));
    EXPECT_EQ(vibrator.requestCount(), 0);
}

// The win check may ask again while the last train pulls out; the stage is rated once, when it is gone.
TEST_F(TrainTurnoverTest, TheLastTrainIsSeenLeavingBeforeTheResult) {
    StartStage(1);
    // Jumps straight to the last train, so the next call starts the final departure instead of
    // loading another train.
    data().train = 3;
    stages().MiniStageClear();
    EXPECT_EQ(State(), UIManager::kGameplay) << "the result waits for the train";
    EXPECT_TRUE(stages().anim->IsInState("LastTrainDepart"));
    EXPECT_FALSE(gm().isGameplay);

    RunSeconds(stages().lastDepartureSeconds / 2);
    // A second call halfway through must not bring the result forward.
    stages().MiniStageClear();
    EXPECT_EQ(State(), UIManager::kGameplay);
    ASSERT_TRUE(RunUntil([this] { return State() == UIManager::kResult; }, stages().lastDepartureSeconds));
    // One cleared level shows that the two calls rated the stage once.
    EXPECT_EQ(game::SavedProgress::LevelClear(&store, testing_support::ShippedStages()), 1);
    EXPECT_EQ(data().train, 1);
}

TEST_F(TrainTurnoverTest, LeavingWhileTheLastTrainPullsOutRatesNothing) {
    StartStage(1);
    data().train = 3;
    stages().MiniStageClear();
    gm().ResetGame();
    // Twice the departure time is enough for a result still pending after the reset to show up.
    RunSeconds(stages().lastDepartureSeconds * 2);
    EXPECT_NE(State(), UIManager::kResult);
    EXPECT_EQ(game::SavedProgress::LevelClear(&store, testing_support::ShippedStages()), 0);
}

TEST_F(TrainTurnoverTest, ARushHourStageIsAnnouncedAndLitWarmerAndAnOrdinaryOneIsNot) {
    auto* light = scene().FindObjectOfType<game::RushHourLight>();
    ASSERT_TRUE(light && light->light);
    // Called directly because the fixture's StartStage waits until play opens, which is too late
    // to look at the banner during arrival.
    app::StageStarter::StartStage(1);
    Step(2);
    EXPECT_FALSE(cheer().rushBanner->activeSelf());
    ASSERT_TRUE(RunUntil([this] { return gm().isGameplay; }, 20));
    EXPECT_EQ(light->light->color, light->dayColor);
    gm().ResetGame();

    app::StageStarter::StartStage(5);
    Step(2);
    ASSERT_TRUE(data().rushHour);
    EXPECT_TRUE(cheer().rushBanner->activeSelf()) << "the banner shows as the train arrives";
    RunSeconds(cheer().bannerSeconds);
    EXPECT_FALSE(cheer().rushBanner->activeSelf());
    EXPECT_EQ(light->light->color, light->rushColor) << "the whole stage plays in the warmer light";

    gm().ResetGame();
    // The light fades back rather than switching, so the check waits slightly longer than the
    // fade.
    RunSeconds(light->fadeSeconds + 0.1);
    EXPECT_EQ(light->light->color, light->dayColor) << "daylight again once the stage is left";
}

}  // namespace

// People walking from the platform to their seats in the real scene: what each arrival counts, when the
// train may leave, the slow-down near the seat, and the penalty for bumping into someone seated.
#include <gtest/gtest.h>

#include <vector>

#include "pieces/Agent.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "screens/UIGameplay.h"
#include "stages/Json.h"
#include "support/GameFixture.h"

namespace {

using game::Drags;
using platform::Vec3;

class WalkingTest : public testing_support::GameFixture {
protected:
    // The first stage's first train: two pieces send it off, a pair and a single; cells 5, 11 and 21 are
    // taken.
    void SetUp() override {
        GameFixture::SetUp();
        StartStage(1);
    }

    Drags& Spawn(int variant, Vec3 at) {
        platform::Object* piece = stages().SpawnPiece(variant, at, platform::Quat::Identity());
        EXPECT_NE(piece, nullptr);
        Step(2);
        return *piece->GetComponent<Drags>();
    }
    void Place(Drags& piece, std::vector<int> cells) {
        record().whereToDropTemp.clear();
        for (int n : cells) record().whereToDropTemp.push_back(gm().gridDrops[static_cast<size_t>(n - 1)]);
        piece.Up();
        ASSERT_TRUE(piece.isPlaced);
    }
    void WaitUntilSeated() {
        ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));
    }
    int UndoCount() { return game::UIManager::Instance()->uiGameplay->undoCount; }
};

TEST_F(WalkingTest, EachArrivalCountsItselfAndOnlyTheFirstPersonCountsThePlacement) {
    // The row waits on the right: persons 1 and 2 have a short way to cells 29 and 30, person 0 (who
    // gets the lowest cell) crosses to cell 2 and sits last.
    Drags& row = Spawn(4, {5.3f, -0.5f, -10});
    Place(row, {30, 2, 29});
    EXPECT_TRUE(row.firstCheck);
    std::vector<bool> seated(3, false);
    std::vector<size_t> order;
    while (order.size() < 3) {
        int arrivedBefore = gm().hasArrived, winBefore = record().checkWin;
        Step();
        ASSERT_LT(scene().time().time, 60.0) << "the row never sat down";
        int now = 0;
        bool firstPerson = false;
        for (size_t i = 0; i < 3; ++i) {
            if (seated[i] || row.child[i]->tag != "People") continue;
            seated[i] = true;
            order.push_back(i);
            ++now;
            firstPerson |= i == 0;
        }
        if (now > 0) {
            EXPECT_FALSE(row.firstCheck);
        }
        EXPECT_EQ(gm().hasArrived, arrivedBefore + now);
        EXPECT_EQ(record().checkWin - winBefore, firstPerson ? 1 : 0)
            << "after " << order.size() << " arrivals";
        EXPECT_EQ(gm().canUndo, gm().hasArrived == gm().checkDrop) << "after " << order.size() << " arrivals";
    }
    ASSERT_EQ(order.back(), 0u) << "the staging should make person 0 sit last";
    EXPECT_EQ(record().checkWin, 1);
    EXPECT_TRUE(gm().canUndo);
}

TEST_F(WalkingTest, TheTrainLeavesHalfASecondAfterTheLastPersonOfItsLastPieceSits) {
    Drags& first = *stages().pieceList[0]->GetComponent<Drags>();
    Drags& last = *stages().pieceList[1]->GetComponent<Drags>();
    ASSERT_EQ(first.child.size(), 2u);
    ASSERT_EQ(last.child.size(), 1u);
    Place(first, {2, 3});
    WaitUntilSeated();
    int train = game::Json::Instance->train;
    Place(last, {12});
    ASSERT_TRUE(RunUntil([this] { return gm().hasArrived == gm().checkDrop; }, 30));
    EXPECT_EQ(game::Json::Instance->train, train) << "the first person's arrival did not send it off";
    double seatedAt = scene().time().time;
    ASSERT_TRUE(RunUntil([&] { return game::Json::Instance->train != train; }, 5));
    EXPECT_EQ(game::Json::Instance->train, train + 1);
    double waited = scene().time().time - seatedAt;
    EXPECT_GE(waited, 0.5 - 1e-6);
    EXPECT_LT(waited, 0.5 + 3 * kFrame);
}

TEST_F(WalkingTest, APersonSlowsDownOnceForTheLastThreeUnits) {
    Drags& one = Spawn(1, {-5.3f, -0.5f, -10});
    // Cell 30 is at the far end of the train: a walk far longer than three units.
    Place(one, {30});
    platform::NavAgent& agent = *one.child[0]->GetComponent<platform::NavAgent>();
    std::vector<float> speeds{agent.speed()};
    float leftAtDrop = -1;
    while (one.child[0]->tag != "People") {
        Step();
        ASSERT_LT(scene().time().time, 60.0) << "the walk never ended";
        if (agent.speed() == speeds.back()) continue;
        speeds.push_back(agent.speed());
        leftAtDrop = agent.remainingDistance();
    }
    ASSERT_EQ(speeds.size(), 2u) << "one drop, no more";
    EXPECT_NEAR(speeds[0], 9.1f, 1e-4);
    EXPECT_NEAR(speeds[1], 7.1f, 1e-4);
    EXPECT_GT(leftAtDrop, 0);
    EXPECT_LE(leftAtDrop, 3.0f);
}

// The touches are handed to the people's contact handler directly, with the real trigger colliders of
// the scene: staging each bump by steering walkers into one another would take long and hang on
// the avoidance settings.
TEST_F(WalkingTest, BumpingIntoSomeoneSeatedCostsOncePerPlacement) {
    Drags& seated = Spawn(4, {5.3f, -0.5f, -10});
    Place(seated, {3, 12, 13});
    WaitUntilSeated();
    Drags& walker = Spawn(4, {-5.3f, -0.5f, -10});
    Place(walker, {21, 22, 23});
    Drags& otherWalker = Spawn(1, {0, -0.5f, -15});
    Place(otherWalker, {30});
    ASSERT_TRUE(walker.firstCheck);
    auto& bumper = *walker.child[1]->GetComponent<game::Agent>();
    auto& seatedTrigger = *seated.child[0]->GetComponent<platform::CapsuleCollider>();
    auto& walkingTrigger = *otherWalker.child[0]->GetComponent<platform::CapsuleCollider>();
    ASSERT_EQ(seated.child[0]->tag, "People");
    int penalties = UndoCount();

    bumper.OnContactBegan(walkingTrigger);
    EXPECT_EQ(UndoCount(), penalties) << "two walkers";
    EXPECT_TRUE(walker.firstCheck);

    gm().isGameplay = false;
    bumper.OnContactBegan(seatedTrigger);
    gm().isGameplay = true;
    EXPECT_EQ(UndoCount(), penalties) << "out of play";
    EXPECT_TRUE(walker.firstCheck);

    bumper.OnContactBegan(seatedTrigger);
    EXPECT_EQ(UndoCount(), penalties + 1);
    EXPECT_FALSE(walker.firstCheck);
    walker.child[2]->GetComponent<game::Agent>()->OnContactBegan(seatedTrigger);
    EXPECT_EQ(UndoCount(), penalties + 1) << "a second bump in the same walk";
}

// A walk always ends. The crowd is made unable to move the walker at all (no speed), which is what a
// walker pressed for good into people or walls in its way amounts to: it is planned again after a few
// seconds without progress, then slides to its seat, and arrives there as any walker does.
TEST_F(WalkingTest, AWalkerTheCrowdCannotMoveStillReachesItsSeat) {
    Drags& one = Spawn(1, {-5.3f, -0.5f, -10});
    Place(one, {30});
    platform::Object& person = *one.child[0];
    platform::NavAgent& agent = *person.GetComponent<platform::NavAgent>();
    auto& rescue = *person.GetComponent<game::Agent>();
    const double placedAt = scene().time().time;
    Vec3 start = person.transform().position();
    std::vector<int> steps{rescue.rescueStep()};
    std::vector<double> stepTimes{0};
    while (person.tag != "People") {
        agent.SetSpeed(0);
        Step();
        ASSERT_LT(scene().time().time - placedAt, 40.0) << "the walker never sat down";
        if (rescue.rescueStep() != steps.back() && rescue.rescueStep() != 0) {
            steps.push_back(rescue.rescueStep());
            stepTimes.push_back(scene().time().time - placedAt);
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2})) << "planned again first, then slid";
    EXPECT_NEAR(stepTimes[1], game::Agent::kStallSeconds, 0.2);
    EXPECT_NEAR(stepTimes[2], 2 * game::Agent::kStallSeconds, 0.2);
    Vec3 seat = gm().gridDrops[29]->transform().position();
    Vec3 at = person.transform().position();
    EXPECT_LT(Vec3::Distance({at.x, 0, at.z}, {seat.x, 0, seat.z}), agent.stoppingDistance() + 0.05f);
    // The slide is no faster than its set pace; the watch then settles the walker within one poll.
    double slideSeconds = Vec3::Distance(start, seat) / game::Agent::kSlideSpeed;
    EXPECT_LT(scene().time().time - placedAt, 2 * game::Agent::kStallSeconds + slideSeconds + 1.5);
    EXPECT_EQ(gm().hasArrived, gm().checkDrop);
    EXPECT_TRUE(gm().canUndo);
    EXPECT_EQ(rescue.rescueStep(), 0) << "the rescue ends with the walk";
}

// The groups wait in two rows of slots; a walker from a back slot crosses the waiting group in front of
// it, whose people are pinned to their spots every frame. It gets through on its own, without a rescue.
TEST_F(WalkingTest, AWalkerFromABackSlotPassesTheWaitingGroupInFront) {
    // Six people in three rows across the way from slot 5 to the right-hand door.
    Spawn(18, {6.9f, -0.5f, -3});
    Drags& back = Spawn(1, {5.3f, -0.5f, -10});
    Step(30);
    Place(back, {5});
    auto& rescue = *back.child[0]->GetComponent<game::Agent>();
    const double placedAt = scene().time().time;
    while (back.child[0]->tag != "People") {
        Step();
        ASSERT_EQ(rescue.rescueStep(), 0) << "the walker needed help at t+" << scene().time().time - placedAt;
        ASSERT_LT(scene().time().time - placedAt, 30.0);
    }
    EXPECT_LT(scene().time().time - placedAt, 8.0);
}

}  // namespace

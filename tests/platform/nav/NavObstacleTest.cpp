// Obstacles cut out of the mesh on the real frame loop: agents route around them in the frame they
// are switched on, the cut follows the box's turn and height, and switching off puts the floor back.
#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"

namespace nav_test {
namespace {

using Obstacles = NavFixture;

// Treats the box as unturned and ignores height. The comparisons are strict, so a point exactly on
// the edge is outside.
bool InsideFootprint(Vec3 p, Vec3 center, Vec3 half) {
    return std::fabs(p.x - center.x) < half.x && std::fabs(p.z - center.z) < half.z;
}

TEST_F(Obstacles, AnAgentRoutesAroundAnObstacleSwitchedOnInTheSameFrame) {
    const Vec3 boxCenter{0, 0.5f, -6}, boxSize{2, 1, 4};
    NavObstacle& block = Block(boxCenter, boxSize);
    NavAgent& a = Person({-6, 0, -6});
    // The first frame runs with the box still off, so the agent is placed on an uncut floor.
    Step();

    block.gameObject().SetActive(true);
    ASSERT_TRUE(a.SetDestination({6, 0, -6}));
    EXPECT_TRUE(block.isCarving()) << "the destination request cuts pending obstacles first";
    EXPECT_TRUE(a.pathPending());
    Step();
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    // Around a box 4 deep (grown by the radius): at least 2 * sqrt(5.85^2 + 2.15^2) from x = -6 to 6.
    EXPECT_GT(a.remainingDistance(), 12.3f);

    // The body may touch the box's side by a few centimetres at most.
    const Vec3 keepOut = boxSize * 0.5f - Vec3{0.1f, 0, 0.1f};
    // The tested area is the box's half size less 0.1, plus the agent's radius. Half sizes of 1
    // and 2 become 0.9 and 1.9 before the radius is added, so the body may overlap a side by 0.1
    // at most.
    bool entered = false;
    ASSERT_TRUE(RunWatching([&] { return Arrived(a) && a.hasPath(); },
                            [&] {
                                // Once set it stays set, so a single frame inside is enough to
                                // fail the test.
                                entered =
                                    entered || InsideFootprint(Pos(a), boxCenter,
                                                               keepOut + Vec3{a.radius(), 0, a.radius()});
                            }));
    EXPECT_FALSE(entered);
    EXPECT_LT(Flat(Pos(a), {6, 0, -6}), 0.06f);
    EXPECT_LE(a.remainingDistance(), a.stoppingDistance());
    EXPECT_EQ(a.velocity().SqrLength(), 0.0f);
}

TEST_F(Obstacles, AWalkingAgentTurnsAsideWhenAnObstacleAppearsAhead) {
    const Vec3 boxCenter{0, 0.5f, -6}, boxSize{2, 1, 4};
    NavObstacle& block = Block(boxCenter, boxSize);
    NavAgent& a = Person({-8, 0, -6});
    ASSERT_TRUE(a.SetDestination({8, 0, -6}));
    RunSeconds(0.3);  // under way on a straight path
    // The box's near side is at x = -1, so the agent still has room to turn when the obstacle
    // appears.
    ASSERT_LT(Pos(a).x, -3.0f);
    block.gameObject().SetActive(true);
    bool entered = false;
    // Unlike the test before, the box is not grown by the radius: only the agent's centre must
    // stay out.
    ASSERT_TRUE(
        RunWatching([&] { return Arrived(a) && a.hasPath(); },
                    [&] { entered = entered || InsideFootprint(Pos(a), boxCenter, boxSize * 0.5f); }));
    EXPECT_FALSE(entered);

    // Switched off, the straight way is open again.
    block.SetEnabled(false);
    EXPECT_FALSE(block.isCarving());
    ASSERT_TRUE(a.SetDestination({-8, 0, -6}));
    Step();
    // One frame at speed 7 covers 7 / 30, about 0.23, so some 15.77 is left and up to 16.07
    // passes. Going round the box's corners would be at least 2 * sqrt(53) + 2 = 16.56, or 16.33
    // after that frame, and would fail.
    EXPECT_NEAR(a.remainingDistance(), 16.0f - 7.0f / 30.0f, 0.3f);
}

struct CutCase {
    const char* name;
    float yawDegrees;
    float centerY;  ///< box of size 2 x 1 x 2 centred here, at (0, y, -6)
    Vec3 probe;
    bool onMeshWhileOn;
};

class ObstacleCut : public NavFixture, public ::testing::WithParamInterface<CutCase> {};

// Switching the object on or off shows in the very next query, with no frame in between. A box too
// high to block anyone still counts as carving, which is why the count is 1 in every case.
TEST_P(ObstacleCut, FloorUnderTheBoxIsCutOnlyWhileItIsOn) {
    const CutCase c = GetParam();
    NavObstacle& block = Block({0, c.centerY, -6}, {2, 1, 2}, c.yawDegrees);
    // The search radius is kept tiny so that floor beside the cut is not taken for floor at the
    // probe.
    auto onMesh = [&] { return world->SamplePosition(c.probe, 0.02f).has_value(); };
    EXPECT_TRUE(onMesh());
    block.gameObject().SetActive(true);
    EXPECT_EQ(onMesh(), c.onMeshWhileOn);
    EXPECT_EQ(world->carvingObstacles(), 1);
    block.gameObject().SetActive(false);
    EXPECT_TRUE(onMesh());
    EXPECT_EQ(world->carvingObstacles(), 0);
}

// The box reaches 1 from its centre. Cut at 1.1 but free at 1.25 brackets the growth by the agent
// radius. Turned by 45 degrees, a corner points along x and reaches sqrt(2) = 1.41, which covers
// 1.4, while the old corner near (0.9, 0.9) comes free. Centred at 1.6 the box's underside is at
// 1.1 and blocks; centred at 3 it is at 2.5 and does not.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ObstacleCut,
    ::testing::Values(CutCase{"Centre", 0, 0.5f, {0, 0, -6}, false},
                      CutCase{"GrownByTheAgentRadius", 0, 0.5f, {1.1f, 0, -6}, false},
                      CutCase{"BeyondTheGrownEdge", 0, 0.5f, {1.25f, 0, -6}, true},
                      CutCase{"TurnedCornerIsFree", 45, 0.5f, {0.9f, 0, -6.9f}, true},
                      CutCase{"TurnedReachesFurtherAlongX", 45, 0.5f, {1.4f, 0, -6}, false},
                      CutCase{"HoveringBelowHeadHeightBlocks", 0, 1.6f, {0, 0, -6}, false},
                      CutCase{"HighAboveHeadsDoesNot", 0, 3.0f, {0, 0, -6}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The agent stands at x = 0.2, inside a box reaching 0.5 either way. It must be moved out and not
// lose its place on the mesh.
TEST_F(Obstacles, AnAgentStandingWhereTheFloorIsCutMovesToTheNearestFloor) {
    NavAgent& a = Person({0.2f, 0, -6});
    Step();
    NavObstacle& block = Block({0, 0.5f, -6}, {1, 1, 1});
    block.gameObject().SetActive(true);
    Step();
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(InsideFootprint(Pos(a), {0, 0, -6}, Vec3{0.5f, 0, 0.5f}));
}

TEST_F(Obstacles, AnObstacleThatCameToRestElsewhereMovesItsCut) {
    NavObstacle& block = Block({0, 0.5f, -6}, {2, 1, 2});
    block.gameObject().SetActive(true);
    Step();
    // Makes sure the first cut exists, or finding floor there later would prove nothing.
    ASSERT_FALSE(world->SamplePosition({0, 0, -6}, 0.02f).has_value());
    block.transform().SetPosition({5, 0.5f, -6});
    Step(2);  // seen moved, then seen at rest
    EXPECT_TRUE(world->SamplePosition({0, 0, -6}, 0.02f).has_value());
    EXPECT_FALSE(world->SamplePosition({5, 0, -6}, 0.02f).has_value());
}

TEST_F(Obstacles, MoreObstaclesThanThePoolAreRefusedNotFatal) {
    ResetScene();
    platform::NavSettings small;
    small.maxObstacles = 2;
    world = &scene().AddSystem<NavWorld>(scene(), small);
    AddStation();
    // Three boxes compete for two places; the one left over simply does not carve, and the frame
    // runs on.
    for (float x : {-6.0f, -3.0f, 0.0f}) Block({x, 0.5f, -6}, {1, 1, 1}).gameObject().SetActive(true);
    Step();
    EXPECT_EQ(world->carvingObstacles(), 2);
}

}  // namespace
}  // namespace nav_test

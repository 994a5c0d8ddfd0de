// Agents on the real frame loop: paths through the door openings, path state across frames, arrival,
// switching off and on, moves by other code, stopping, pauses and the failure values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "NavFixture.h"
#include "platform/scene/Scene.h"

namespace nav_test {
namespace {

using Agents = NavFixture;

// SetDestination answers at once, but the path, the velocity and the first movement come out of
// the next frame. Until then remainingDistance() gives the straight line, from x = -6 to x = 6, so
// 12. pathPending() is true from the call itself, which keeps Arrived() false until the path has
// been worked out.
TEST_F(Agents, PathIsPendingUntilTheNextCrowdStepThenComputed) {
    NavAgent& a = Person({-6, 0, -6});
    ASSERT_TRUE(a.SetDestination({6, 0, -6}));
    EXPECT_TRUE(a.pathPending());
    EXPECT_FALSE(a.hasPath());
    EXPECT_NEAR(a.remainingDistance(), 12.0f, 1e-3) << "straight distance while the path is unknown";
    EXPECT_EQ(Pos(a).x, -6.0f) << "nothing moves before the crowd steps";

    Step();
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    EXPECT_GT(a.velocity().x, 0.0f);
    // Already below 12 after one frame, so the path is found and its first stretch walked in the
    // same step.
    EXPECT_LT(a.remainingDistance(), 12.0f);
}

// One walk on the station floors: where it starts, where it is sent and how far short of the
// target it may end.
struct ArrivalCase {
    float stoppingDistance;
    Vec3 from, to;
};

class Arrival : public NavFixture, public ::testing::WithParamInterface<ArrivalCase> {};

// Arrival is a lasting state: the agent keeps its path, has zero velocity and holds its place in
// later frames. Code that polls Arrived() can therefore look at it late without missing it.
TEST_P(Arrival, EndsWithinTheStoppingDistanceAtRest) {
    const ArrivalCase c = GetParam();
    NavAgent& a = Person(c.from);
    a.SetStoppingDistance(c.stoppingDistance);
    ASSERT_TRUE(a.SetDestination(c.to));
    Step();
    ASSERT_TRUE(RunUntil([&] { return Arrived(a); }));

    EXPECT_TRUE(a.hasPath());
    EXPECT_LE(a.remainingDistance(), c.stoppingDistance);
    EXPECT_EQ(a.velocity().SqrLength(), 0.0f);
    // Within one frame's walk short of the stopping distance (the step that crossed it), or on the end.
    float fromTarget = Flat(Pos(a), c.to);
    // With a stopping distance of 0 the agent need not hit the target exactly; kArrivalTolerance
    // is then the limit.
    EXPECT_LE(fromTarget, std::max(c.stoppingDistance, NavAgent::kArrivalTolerance));
    // The agent may overrun the stopping distance by no more than one frame's walk. For 1.0 at
    // speed 7 the bound is 1 - 7 * kFrame; for 0 it is negative and holds by itself.
    EXPECT_GE(fromTarget, c.stoppingDistance - a.speed() * static_cast<float>(kFrame));
    EXPECT_NEAR(Pos(a).y, 0.0f, kMeshHeight) << "y on the mesh";
    Vec3 rest = Pos(a);
    Step(15);
    EXPECT_LT(Vec3::Distance(Pos(a), rest), 1e-4f) << "an arrived agent stays put";
}

INSTANTIATE_TEST_SUITE_P(Stations, Arrival,
                         ::testing::Values(ArrivalCase{0.0f, {-6, 0, -6}, {6, 0, -6}},  // along the platform
                                           ArrivalCase{1.0f, {-6, 0, -6}, {6, 0, -6}},
                                           ArrivalCase{0.0f, {0, 0, -3}, {0, 0, 4}},     // into the train
                                           ArrivalCase{0.0f, {7, 0, 6}, {-9, 0, -11}}),  // and out again
                         [](const auto& info) {
                             const ArrivalCase& c = info.param;  // the platform is z < 0, the train z > 0
                             std::string name = "AlongThePlatform";
                             // The order of the two tests matters only if both ends lie in the
                             // train, where the later one wins. Names must differ within a suite,
                             // so the suffix separates the first two cases, which share their end
                             // points.
                             if (c.to.z > 0) name = "IntoTheTrain";
                             if (c.from.z > 0) name = "OutOfTheTrain";
                             return c.stoppingDistance > 0 ? name + "StoppingShort" : name;
                         });

// Start and target both have x = 0, midway between the doors, so a straight walk would cross the
// gap 4 units from either door centre. The path has to bend to one of the openings to get over.
TEST_F(Agents, TheWayIntoTheTrainGoesThroughADoor) {
    NavAgent& a = Person({0, 0, -3});
    ASSERT_TRUE(a.SetDestination({0, 0, 4}));
    int samplesInGap = 0;
    // Arrived() alone also holds for an agent without a path, whose remaining distance is 0.
    // Asking for hasPath() as well makes sure the walk was finished and not dropped.
    ASSERT_TRUE(RunWatching([&] { return Arrived(a) && a.hasPath(); },
                            [&] {
                                Vec3 p = Pos(a);
                                // Only the middle of the gap counts, away from the floor edges at
                                // z = 0 and z = 1 where any x may be right.
                                if (p.z <= 0.1f || p.z >= 0.9f) return;
                                ++samplesInGap;
                                float fromDoor = std::min(std::fabs(p.x - kDoorX), std::fabs(p.x + kDoorX));
                                EXPECT_LT(fromDoor, kDoorHalfWidth) << "crossed the gap at x = " << p.x;
                            }));
    // Without a sample inside the gap the check above would never have run, and the test would
    // pass for nothing.
    EXPECT_GT(samplesInGap, 0);
}

// The two swap ends on nearly the same line, B starting 0.02 off it, so each has to give way and
// still finish at its own target.
TEST_F(Agents, TwoAgentsCrossingHeadOnKeepApart) {
    NavAgent& a = Person({-6, 0, -6}, "A");
    NavAgent& b = Person({6, 0, -6.02f}, "B");
    ASSERT_TRUE(a.SetDestination({6, 0, -6}));
    ASSERT_TRUE(b.SetDestination({-6, 0, -6}));
    // Starts above any distance on the station, so the first frame's value replaces it.
    float closest = 1e9f;
    ASSERT_TRUE(RunWatching([&] { return Arrived(a) && Arrived(b) && a.hasPath() && b.hasPath(); },
                            [&] { closest = std::min(closest, Vec3::Distance(Pos(a), Pos(b))); }));
    EXPECT_GE(closest, a.radius() + b.radius() - 0.05f) << "bodies overlap by more than 5 cm";
    EXPECT_LT(Flat(Pos(a), {6, 0, -6}), 0.06f);
    EXPECT_LT(Flat(Pos(b), {-6, 0, -6}), 0.06f);
}

TEST_F(Agents, APlacementsPeopleAllReachTheirSeatsPastTakenOnes) {
    // Seats are 1.6 apart along x and 2 along z; row z = 2 is by the doors.
    auto seat = [](int column, int row) {
        // Column 0 is at x = -7.2 and row 0 at z = 2. For example seat(5, 0) is (0.8, 0, 2) and
        // seat(4, 2) is (-0.8, 0, 6).
        return Vec3{-7.2f + 1.6f * static_cast<float>(column), 0, 2.0f + 2.0f * static_cast<float>(row)};
    };
    // Taken seats are carved out of the mesh, not just avoided. The one at (7, 0) is centred on x
    // = 4 and covers z from 1.3 to 2.7, right behind one of the doors.
    for (auto [column, row] : {std::pair{3, 2}, {3, 1}, {6, 1}, {7, 0}}) {
        NavObstacle& taken = Block(seat(column, row) + Vec3{0, 0.5f, 0}, {1.0f, 1, 1.4f});
        taken.gameObject().SetActive(true);
    }
    // This sitter is an agent instead of a box: stopped, it stays in the crowd as a body the
    // others must pass without shifting it.
    NavAgent& seated = Person(seat(5, 0), "Seated");
    seated.SetStopped(true);

    std::vector<NavAgent*> people;
    std::vector<Vec3> seats = {seat(4, 2), seat(5, 2), seat(6, 2), seat(4, 1), seat(5, 1)};
    // Three start at z = -5 and two at z = -3, with x cycling through -1.6, 0 and 1.6.
    for (int i = 0; i < 5; ++i)
        people.push_back(&Person({-1.6f + 1.6f * static_cast<float>(i % 3), 0, i < 3 ? -5.0f : -3.0f}));
    for (int i = 0; i < 5; ++i) {
        // Both values are 1.3 times what Person() sets, so this group walks faster and brakes
        // harder than the other tests' agents.
        people[i]->SetSpeed(9.1f);
        people[i]->SetAcceleration(130);
        ASSERT_TRUE(people[i]->SetDestination(seats[i]));
    }
    // All five must be at rest in the same frame; one nudged off its seat by a latecomer would
    // keep this false.
    auto allSeated = [&] {
        return std::all_of(people.begin(), people.end(),
                           [](NavAgent* p) { return Arrived(*p) && p->hasPath(); });
    };
    ASSERT_TRUE(RunUntil(allSeated, 10));
    for (int i = 0; i < 5; ++i) EXPECT_LT(Flat(Pos(*people[i]), seats[i]), 0.06f) << "person " << i;
    EXPECT_LT(Flat(Pos(seated), seat(5, 0)), 1e-3f);
}

TEST_F(Agents, AStoppedAgentStandsStillKeepsItsPathAndCannotBePushed) {
    NavAgent& standing = Person({0, 0, -6}, "Standing");
    standing.SetStopped(true);
    Vec3 spot = Pos(standing);
    // A walker heading for a point inside the standing one's body leans on it for seconds.
    NavAgent& walker = Person({-6, 0, -6}, "Walker");
    // The target is 0.1 from the standing agent's centre and cannot be reached while that agent
    // holds its ground, so the walker keeps pressing for all 90 frames.
    ASSERT_TRUE(walker.SetDestination(spot + Vec3{0.1f, 0, 0}));
    for (int i = 0; i < 90; ++i) {
        Step();
        ASSERT_LT(Flat(Pos(standing), spot), 1e-3f) << "pushed in frame " << i;
    }
    // Reaching the target would have put the walker within about 0.1 of the spot; more than 0.2
    // shows it was kept out.
    EXPECT_GT(Flat(Pos(walker), spot), 0.2f) << "the walker gives way instead";

    // Stopping mid-walk: at rest at once with the path kept; moving again: on to the end.
    ASSERT_TRUE(walker.SetDestination({-6, 0, -10}));
    Step(8);
    walker.SetStopped(true);
    // Read before the next frame: SetStopped(true) itself clears the velocity.
    EXPECT_EQ(walker.velocity().SqrLength(), 0.0f);
    Vec3 halted = Pos(walker);
    Step(10);
    EXPECT_LT(Flat(Pos(walker), halted), 1e-3f);
    EXPECT_TRUE(walker.hasPath());
    EXPECT_GT(walker.remainingDistance(), 1.0f);
    // No new SetDestination is needed, as the kept path is taken up again.
    walker.SetStopped(false);
    ASSERT_TRUE(RunUntil([&] { return Arrived(walker); }));
    EXPECT_LT(Flat(Pos(walker), {-6, 0, -10}), 0.06f);
}

struct SwitchCase {
    const char* name;
    bool wholeObject;  ///< deactivate the object rather than the component
};

class SwitchOffMoveOn : public NavFixture, public ::testing::WithParamInterface<SwitchCase> {};

// Switching off takes the agent off the mesh and drops its path; switching on places it afresh
// from the object's current position. Both happen inside the call, so the checks come without a
// frame in between.
TEST_P(SwitchOffMoveOn, PutsTheAgentWhereItWasMoved) {
    NavAgent& a = Person({-6, 0, -6});
    a.baseOffset = 0.5f;
    ASSERT_TRUE(a.SetDestination({6, 0, -6}));
    RunSeconds(0.5);
    ASSERT_TRUE(a.hasPath());

    auto setOn = [&](bool on) { GetParam().wholeObject ? a.gameObject().SetActive(on) : a.SetEnabled(on); };
    setOn(false);
    EXPECT_FALSE(a.isOnNavMesh());
    // The height of 2 is discarded on switching on: the agent lands on the floor at 0 and the
    // object is lifted by baseOffset, giving y = 0.5.
    a.transform().SetPosition({5, 2.0f, 4});  // inside the train, above the floor
    setOn(true);

    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.remainingDistance(), 0.0f);
    EXPECT_LT(Flat(Pos(a), {5, 0, 4}), 1e-3f);
    EXPECT_NEAR(Pos(a).y, 0.5f, kMeshHeight) << "snapped onto the floor, baseOffset above it";
    Step(10);
    EXPECT_LT(Flat(Pos(a), {5, 0, 4}), 1e-3f) << "the old destination is forgotten";
    ASSERT_TRUE(a.SetDestination({-5, 0, -2}));
    ASSERT_TRUE(RunUntil([&] { return Arrived(a) && a.hasPath(); }));
    EXPECT_LT(Flat(Pos(a), {-5, 0, -2}), 0.06f);
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchOffMoveOn,
                         ::testing::Values(SwitchCase{"Component", false}, SwitchCase{"Object", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Agents, MovingTheObjectByHandMovesTheAgentAndKeepsItsDestination) {
    // The way the game's position keeper holds a person: it writes the object's position itself.
    NavAgent& a = Person({-6, 0, -6});
    ASSERT_TRUE(a.SetDestination({6, 0, -10}));
    RunSeconds(0.3);
    a.transform().SetPosition({0, 0, -2});
    Step();
    // Both the start and the target have z of -6 or less. Still being near z = -2 after one frame
    // means the walk resumed from the new place, not from the agent's old one.
    EXPECT_GT(Pos(a).z, -2.4f) << "the agent went on from where the object was put";
    EXPECT_TRUE(a.hasPath());
    ASSERT_TRUE(RunUntil([&] { return Arrived(a); }));
    EXPECT_LT(Flat(Pos(a), {6, 0, -10}), 0.06f);

    // Held at one spot every frame: it stays there and does not wander.
    Vec3 spot{-3, 0, -8};
    // The position is written before each frame, so each step starts from the spot again.
    for (int i = 0; i < 20; ++i) {
        a.transform().SetPosition(spot);
        Step();
    }
    EXPECT_LT(Flat(Pos(a), spot), 1e-3f);
}

TEST_F(Agents, APersonHeldInPlaceStaysInTheCrowdWhereItStandsAndIsWalkedAround) {
    // Written back every frame to a spot above the floor, as the game holds a waiting person: the crowd
    // puts it onto the floor once and keeps it there.
    NavAgent& held = Person({0, 0, -6}, "Held");
    Vec3 spot{0, 0.5f, -6};
    held.transform().SetPosition(spot);
    Step();
    // Counted after the first frame, when the held agent is already in, so its own placement is
    // left out.
    const long long added = world->crowdAdditions();
    const Vec3 standing = Pos(held);
    NavAgent& walker = Person({-5, 0, -6}, "Walker");
    ASSERT_TRUE(walker.SetDestination({5, 0, -6}));
    float closest = 10;
    for (int i = 0; i < 60; ++i) {
        held.transform().SetPosition(spot);
        Step();
        // Compared exactly: writing y = 0.5 again each frame must neither re-place the agent nor
        // make it drift.
        EXPECT_EQ(Pos(held), standing) << "frame " << i;
        closest = std::min(closest, Flat(Pos(walker), standing));
    }
    EXPECT_EQ(world->crowdAdditions(), added + 1) << "only the walker was added";
    EXPECT_TRUE(Arrived(walker));
    EXPECT_GT(closest, held.radius() + walker.radius() - 0.05f) << "the walker went round the held one";

    // Let go and sent off, it walks like anyone else.
    ASSERT_TRUE(held.SetDestination({0, 0, -10}));
    ASSERT_TRUE(RunUntil([&] { return Arrived(held); }, 5));
    EXPECT_LT(Flat(Pos(held), {0, 0, -10}), 0.06f);
}

// With no game time passing, the crowd does not advance: a requested path stays pending, and an
// agent under way keeps its position and remaining distance until time runs again.
TEST_F(Agents, TimeScaleZeroFreezesAgentsAndPendingPaths) {
    NavAgent& a = Person({-6, 0, -6});
    scene().time().timeScale = 0;
    ASSERT_TRUE(a.SetDestination({6, 0, -6}));
    Step(10);
    EXPECT_TRUE(a.pathPending());
    EXPECT_EQ(Pos(a).x, -6.0f);

    scene().time().timeScale = 1;
    RunSeconds(0.4);
    EXPECT_FALSE(a.pathPending());
    scene().time().timeScale = 0;
    Vec3 frozen = Pos(a);
    float remaining = a.remainingDistance();
    Step(30);
    EXPECT_EQ(Pos(a).x, frozen.x);
    EXPECT_EQ(Pos(a).z, frozen.z);
    EXPECT_FLOAT_EQ(a.remainingDistance(), remaining);

    scene().time().timeScale = 1;
    ASSERT_TRUE(RunUntil([&] { return Arrived(a) && a.hasPath(); }));
}

TEST_F(Agents, FailureValues) {
    NavAgent& a = Person({-6, 0, -6});
    // A refused request leaves no pending path and a remaining distance of 0, which Arrived()
    // reads like a finished walk. The return value is what tells them apart.
    EXPECT_FALSE(a.SetDestination({40, 0, 40})) << "no floor near the target";
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.remainingDistance(), 0.0f);

    NavAgent& stray = Person({50, 0, 50}, "Stray");
    Step();
    EXPECT_FALSE(stray.isOnNavMesh());
    EXPECT_FALSE(stray.SetDestination({0, 0, -6}));
    EXPECT_EQ(stray.remainingDistance(), 0.0f);
    EXPECT_EQ(stray.velocity().SqrLength(), 0.0f);
    EXPECT_FALSE(stray.Warp({60, 0, 60}));
    // Warp works for an agent that is off the mesh and takes effect without a frame.
    EXPECT_TRUE(stray.Warp({2, 0, -2}));
    EXPECT_TRUE(stray.isOnNavMesh());
    EXPECT_LT(Flat(Pos(stray), {2, 0, -2}), 1e-3f);

    // Once moved near a floor, a stray agent gets onto the mesh by itself.
    NavAgent& late = Person({50, 0, 50}, "Late");
    Step();
    EXPECT_FALSE(late.isOnNavMesh());
    // Moving the object is enough here: the next frame places the agent, bringing it down from 0.3
    // to the floor.
    late.transform().SetPosition({-2, 0.3f, -9});
    Step();
    EXPECT_TRUE(late.isOnNavMesh());
    EXPECT_NEAR(Pos(late).y, 0.0f, kMeshHeight);
}

TEST_F(Agents, AgentsBeyondTheCrowdLimitStayOffTheMesh) {
    ResetScene();
    platform::NavSettings small;
    small.maxAgents = 2;
    // The member has to be pointed at the new world, since the checks below read it. As in SetUp,
    // the world is added before the floors.
    world = &scene().AddSystem<NavWorld>(scene(), small);
    AddStation();
    NavAgent& a = Person({-6, 0, -6}, "A");
    NavAgent& b = Person({-4, 0, -6}, "B");
    NavAgent& c = Person({-2, 0, -6}, "C");
    Step();
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(b.isOnNavMesh());
    EXPECT_FALSE(c.isOnNavMesh());
    EXPECT_EQ(world->agentsOnMesh(), 2);
    b.SetEnabled(false);  // a place comes free; c takes it once its object moves or it is warped
    EXPECT_TRUE(c.Warp({-2, 0, -6}));
    EXPECT_TRUE(c.isOnNavMesh());
}

// Uses a bare scene because the fixture would add a NavWorld. Requests must fail quietly, with 0
// as the distance.
TEST(AgentsWithoutWorld, StayOffTheMesh) {
    platform::Scene scene;
    auto& a = scene.CreateObject("Lonely").AddComponent<NavAgent>();
    scene.Frame(1.0 / 30);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.SetDestination({1, 0, 1}));
    EXPECT_FALSE(a.Warp({1, 0, 1}));
    EXPECT_EQ(a.remainingDistance(), 0.0f);
}

}  // namespace
}  // namespace nav_test

// Building the mesh from the walkable floors: the tiles, the door openings, the shrink by the agent
// radius, explicit rebuilds and a scene with no floor.
#include <gtest/gtest.h>

#include "NavFixture.h"

namespace nav_test {
namespace {

using World = NavFixture;

struct ProbeCase {
    const char* name;
    Vec3 point;
    bool onMesh;
};

class MeshShape : public NavFixture, public ::testing::WithParamInterface<ProbeCase> {};

// A hit must also lie at floor height, so a mesh built at the wrong level fails even where floor
// is expected.
TEST_P(MeshShape, FloorsAreWalkableWhereTheStationHasThem) {
    const ProbeCase c = GetParam();
    auto found = world->SamplePosition(c.point, 0.05f);
    EXPECT_EQ(found.has_value(), c.onMesh);
    if (found) {
        EXPECT_NEAR(found->y, 0.0f, kMeshHeight);
    }
}

// The platform ends at x = 10. No mesh within 0.05 of 9.95 but some near 9.7 brackets the shrink
// at the edge. The gap probe at x = 0 lies between the doors, which span 3.2 to 4.8 on either
// side.
INSTANTIATE_TEST_SUITE_P(Station, MeshShape,
                         ::testing::Values(ProbeCase{"Platform", {-7, 0, -9}, true},
                                           ProbeCase{"TrainInterior", {6, 0, 5}, true},
                                           ProbeCase{"DoorOpening", {4, 0, 0.5f}, true},
                                           ProbeCase{"GapBetweenDoors", {0, 0, 0.5f}, false},
                                           ProbeCase{"ShrunkFromThePlatformEdge", {9.95f, 0, -6}, false},
                                           ProbeCase{"JustInsideTheShrunkEdge", {9.7f, 0, -6}, true},
                                           ProbeCase{"OutsideEverything", {30, 0, 30}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(World, ExplicitBuildTilesTheFloorsAndRebuildsPlaceAgentsAgain) {
    NavAgent& a = Person({-6, 0, -6});
    EXPECT_FALSE(a.isOnNavMesh()) << "placed once the mesh exists";
    // Build() places waiting agents itself, with no frame needed.
    ASSERT_TRUE(world->Build());
    EXPECT_TRUE(a.isOnNavMesh());
    // 20.1 x 19.1 units in tiles of 3.2: 7 x 6.
    EXPECT_EQ(world->tileCount(), 42);

    ASSERT_TRUE(a.SetDestination({6, 0, -6}));
    // Covers z from -16 to -12, touching the platform along z = -12. The probe at z = -15 lies
    // beyond the first mesh, so finding it shows that the second Build() took in the new floor.
    Floor("Annex", {0, -0.1f, -14}, {4, 0.2f, 4});  // joins the platform's far edge
    ASSERT_TRUE(world->Build());
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath()) << "a rebuild drops paths";
    EXPECT_TRUE(world->SamplePosition({0, 0, -15}, 0.05f).has_value());
}

// With nothing to walk on, Build() reports failure and the frame still runs. Queries then come
// back empty, even with a radius of 1.
TEST(WorldWithoutFloors, BuildFailsAndAgentsStayOff) {
    platform::Scene scene;
    auto& world = scene.AddSystem<NavWorld>(scene);
    auto& a = scene.CreateObject("Person").AddComponent<NavAgent>();
    EXPECT_FALSE(world.Build());
    scene.Frame(1.0 / 30);
    EXPECT_FALSE(world.IsBuilt());
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(world.SamplePosition({0, 0, 0}, 1).has_value());
}

}  // namespace
}  // namespace nav_test

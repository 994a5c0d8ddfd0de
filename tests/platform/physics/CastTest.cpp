// Ray and sphere casts: layer masks, nearest hit, triggers, casts that start inside a shape, and poses
// that follow their transforms.
#include <gtest/gtest.h>

#include "ColliderScene.h"

namespace {

using platform::Collider;
using platform::PhysicsWorld;
using platform::Vec3;

constexpr int kPeopleLayer = 9;
constexpr int kEveryLayerBut9 = -513;
constexpr int kOnly9 = 1 << kPeopleLayer;

class CastTest : public testing_support::ColliderScene {};

TEST_F(CastTest, GhostCastSeesThroughLayer9ToTheCellAndTheSecondCastSeesOnlyLayer9) {
    // A cell on the floor, a seated person's trigger capsule standing on it, and a wall behind.
    auto& cell = Box("Grid01", {0, 0, 0}, {1.4f, 0.2f, 1.8f}, 8, "Grid");
    auto& person = Capsule("person", {0, 1.1f, 0}, true, kPeopleLayer);
    const Vec3 ghost{0, 3, 0};

    auto first = world().SphereCast(ghost, 0.25f, Vec3::Down(), 100, kEveryLayerBut9);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider, &cell);
    EXPECT_EQ(first->object, &cell.gameObject());
    EXPECT_EQ(first->tag, "Grid");
    EXPECT_NEAR(first->distance, 3 - 0.1f - 0.25f, 1e-3);
    EXPECT_NEAR(first->point.y, 0.1f, 1e-3);
    EXPECT_NEAR(first->normal.y, 1, 1e-3);

    auto second = world().SphereCast(ghost, 0.25f, Vec3::Down(), 100, kOnly9);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->collider, &person);
    EXPECT_EQ(second->tag, "Untagged");
    EXPECT_NEAR(second->distance, 3 - 2.1f - 0.25f, 1e-3);

    // Over the open platform (no cell) neither mask finds anything, and a layer outside the mask
    // hides a collider even from an otherwise clear cast.
    EXPECT_FALSE(world().SphereCast({5, 3, 0}, 0.25f, Vec3::Down(), 100, kEveryLayerBut9));
    EXPECT_FALSE(world().SphereCast(ghost, 0.25f, Vec3::Down(), 100, 0));
    EXPECT_FALSE(world().SphereCast(ghost, 0.25f, Vec3::Down(), 100, ~((1 << 8) | kOnly9)));
}

TEST_F(CastTest, CastsReturnTheNearestColliderAndSeeTriggersUnlessTold) {
    // Along +x: a trigger sphere, a box, a capsule lying along x.
    auto& trigger = Sphere("trigger", {5, 0, 0}, 0.5f, true);
    auto& box = Box("box", {10, 0, 0}, {1, 1, 1});
    auto& capsule = Capsule("capsule", {15, 0, 0});
    capsule.SetDirection(platform::CapsuleCollider::Axis::X);

    struct Case {
        const char* what;
        float radius;  // 0: a ray
        PhysicsWorld::Triggers triggers;
        float maxDistance;
        Collider* expected;
        float distance;
    };
    const Case cases[] = {
        {"ray", 0, PhysicsWorld::Triggers::Hit, 100, &trigger, 4.5f},
        {"sphere", 0.25f, PhysicsWorld::Triggers::Hit, 100, &trigger, 4.25f},
        {"ray past trigger", 0, PhysicsWorld::Triggers::Ignore, 100, &box, 9.5f},
        {"sphere past trigger", 0.25f, PhysicsWorld::Triggers::Ignore, 100, &box, 9.25f},
        {"ray too short", 0, PhysicsWorld::Triggers::Hit, 4.4f, nullptr, 0},
        {"sphere just long enough", 0.25f, PhysicsWorld::Triggers::Ignore, 9.3f, &box, 9.25f},
    };
    for (const Case& c : cases) {
        auto hit = c.radius > 0 ? world().SphereCast({0, 0, 0}, c.radius, {2, 0, 0}, c.maxDistance,
                                                     PhysicsWorld::kAllLayers, c.triggers)
                                : world().Raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance,
                                                  PhysicsWorld::kAllLayers, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->collider, c.expected) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 2e-3) << c.what;
        EXPECT_NEAR(hit->normal.x, -1, 1e-2) << c.what;
    }
    // Casts the other way round, from beyond the capsule, meet it first (its cap reaches x = 16).
    auto back = world().Raycast({30, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->collider, &capsule);
    EXPECT_NEAR(back->distance, 14, 1e-2);
    EXPECT_NEAR(back->point.x, 16, 1e-2);
}

TEST_F(CastTest, ACastThatStartsInsideAColliderPassesOverItToTheNextOne) {
    // Every kind of shape as the one the cast starts in; a wall of the same layer behind it.
    auto& wall = Box("wall", {0, -5, 0}, {10, 0.2f, 10});
    Collider* shells[] = {&Box("box", {0, 0, 0}, {2, 2, 2}), &Sphere("sphere", {20, 0, 0}, 1),
                          &Capsule("capsule", {40, 0, 0})};
    auto& farWall = Box("far wall", {20, -5, 0}, {10, 0.2f, 10});
    auto& farthestWall = Box("farthest wall", {40, -5, 0}, {10, 0.2f, 10});
    Collider* behind[] = {&wall, &farWall, &farthestWall};

    for (int i = 0; i < 3; ++i) {
        Vec3 start = shells[i]->transform().position() + Vec3{0, 0.5f, 0};
        auto ray = world().Raycast(start, Vec3::Down());
        ASSERT_TRUE(ray) << shells[i]->gameObject().name;
        EXPECT_EQ(ray->collider, behind[i]) << "ray from inside " << shells[i]->gameObject().name;
        // A sphere whose surface pokes out of the shape still starts overlapping it.
        auto sphere = world().SphereCast(start, 0.75f, Vec3::Down());
        ASSERT_TRUE(sphere) << shells[i]->gameObject().name;
        EXPECT_EQ(sphere->collider, behind[i]) << "sphere from inside " << shells[i]->gameObject().name;
        EXPECT_NEAR(sphere->distance, 5.5f - 0.1f - 0.75f, 1e-2);
    }
    // A sphere that starts clear of the box, however close, hits it.
    auto near = world().SphereCast({0, 1.3f, 0}, 0.25f, Vec3::Down());
    ASSERT_TRUE(near);
    EXPECT_EQ(near->collider, shells[0]);
    EXPECT_NEAR(near->distance, 0.05f, 1e-2);
}

TEST_F(CastTest, CollidersAreFoundWhereTheirTransformsAreNow) {
    platform::Object& holder = Place("holder", {0, 0, 0});
    platform::Object& child = scene().CreateObject("seat", &holder.transform());
    auto& box = child.AddComponent<platform::BoxCollider>();
    box.SetSize({1, 1, 1});
    box.SetCenter({0, 0.5f, 0});
    ASSERT_TRUE(world().Raycast({0, 10, 0}, Vec3::Down()));

    // Moving the parent moves the child's collider; the old place is empty.
    holder.transform().SetPosition({20, 0, 0});
    EXPECT_FALSE(world().Raycast({0, 10, 0}, Vec3::Down()));
    auto moved = world().Raycast({20, 10, 0}, Vec3::Down());
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->distance, 9, 1e-3);

    // Scale grows the box and its centre offset: now 3 high, centred 1.5 up.
    holder.transform().SetLocalScale({3, 3, 3});
    auto scaled = world().Raycast({20, 10, 0}, Vec3::Down());
    ASSERT_TRUE(scaled);
    EXPECT_NEAR(scaled->distance, 7, 1e-3);

    // Turned a quarter about y, a long box reaches along z instead of x.
    box.SetSize({4, 1, 0.5f});
    EXPECT_TRUE(world().Raycast({20 + 1.5f * 3, 10, 0}, Vec3::Down()));
    child.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(world().Raycast({20 + 1.5f * 3, 10, 0}, Vec3::Down()));
    EXPECT_TRUE(world().Raycast({20, 10, 1.5f * 3}, Vec3::Down()));
}

TEST_F(CastTest, CollidersFollowANewParentAndMovesMadeWhileOtherLayersWereCast) {
    platform::Object& carriage = Place("carriage", {0, 0, 0});
    platform::Object& platformEdge = Place("edge", {50, 0, 0});
    platform::Object& seat = scene().CreateObject("seat", &carriage.transform());
    seat.layer = kPeopleLayer;
    seat.AddComponent<platform::BoxCollider>().SetSize({1, 1, 1});
    ASSERT_TRUE(world().Raycast({0, 10, 0}, Vec3::Down(), 100, kOnly9));

    seat.transform().SetParent(&platformEdge.transform(), false);
    EXPECT_TRUE(world().Raycast({50, 10, 0}, Vec3::Down(), 100, kOnly9));
    platformEdge.transform().SetPosition({70, 0, 0});
    EXPECT_TRUE(world().Raycast({70, 10, 0}, Vec3::Down(), 100, kOnly9));
    carriage.transform().SetPosition({50, 0, 0});
    EXPECT_FALSE(world().Raycast({50, 10, 0}, Vec3::Down(), 100, kOnly9)) << "the old parent took it along";

    // Moved while only other layers were cast, then put on a layer that is: found where it is now.
    platformEdge.transform().SetPosition({90, 0, 0});
    EXPECT_FALSE(world().Raycast({90, 10, 0}, Vec3::Down(), 100, kEveryLayerBut9));
    seat.layer = 0;
    EXPECT_TRUE(world().Raycast({90, 10, 0}, Vec3::Down(), 100, kEveryLayerBut9));
    EXPECT_FALSE(world().Raycast({70, 10, 0}, Vec3::Down(), 100, kEveryLayerBut9));
}

TEST_F(CastTest, OnlyEnabledCollidersOfActiveObjectsAreInTheWorld) {
    auto& box = Box("box", {0, 0, 0}, {1, 1, 1});
    auto hits = [&] { return world().Raycast({0, 10, 0}, Vec3::Down()).has_value(); };
    ASSERT_TRUE(hits());

    box.SetEnabled(false);
    EXPECT_FALSE(hits());
    box.SetEnabled(true);
    EXPECT_TRUE(hits());

    box.gameObject().SetActive(false);
    EXPECT_FALSE(hits());
    EXPECT_EQ(world().colliderCount(), 0);
    box.gameObject().SetActive(true);
    EXPECT_TRUE(hits());

    scene().Destroy(box.gameObject());
    Step();
    EXPECT_FALSE(hits());
    EXPECT_EQ(world().colliderCount(), 0);
}

TEST_F(CastTest, DegenerateCastsFindNothing) {
    Box("box", {0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(world().Raycast({0, 10, 0}, {0, 0, 0}));
    EXPECT_FALSE(world().Raycast({0, 10, 0}, Vec3::Down(), 0));
    EXPECT_FALSE(world().Raycast({0, 10, 0}, Vec3::Down(), -1));
    EXPECT_FALSE(world().SphereCast({0, 10, 0}, 0, Vec3::Down()));
    EXPECT_FALSE(world().Raycast({0, 10, 0}, Vec3::Down(), 100, 1 << 31));
    EXPECT_TRUE(world().Raycast({0, 10, 0}, Vec3::Down(), 100, 1));
}

}  // namespace

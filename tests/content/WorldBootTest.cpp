// The real boot on the content's world: the cells, the bystander pool and the train as boot makes them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/WorldFixture.h"
#include "content/world/PlanterTemplate.h"
#include "content/world/TrainLayout.h"
#include "pieces/Drops.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace content_testing {
namespace {

using platform::Vec3;

class WorldBootTest : public WorldFixture {};

TEST_F(WorldBootTest, MakesThirtySeatsInThreeRowsUnderPlace) {
    Boot();
    struct Case {
        int cell;
        const char* name;
        Vec3 at;
    };
    // Columns stand 1.6 apart from x = -7.25, and the rows of ten lie at z = 13, 11 and 9. Cell 16
    // is the sixth seat of the middle row, so x = -7.25 + 5 * 1.6 = 0.75 and z = 11.
    const Case cases[] = {{1, "Grid01", {-7.25f, 0.1f, 13}}, {9, "Grid09", {5.55f, 0.1f, 13}},
                          {10, "Grid10", {7.15f, 0.1f, 13}}, {11, "Grid11", {-7.25f, 0.1f, 11}},
                          {16, "Grid16", {0.75f, 0.1f, 11}}, {30, "Grid30", {7.15f, 0.1f, 9}}};
    for (const Case& c : cases) {
        // Cell numbers start at 1 and gridDrops at 0, so Grid01 is slot 0 and Grid30 slot 29.
        game::Drops* cell = gm().gridDrops[static_cast<size_t>(c.cell - 1)];
        ASSERT_NE(cell, nullptr) << c.name;
        EXPECT_EQ(cell->gameObject().name, c.name);
        Vec3 p = cell->transform().position();
        EXPECT_NEAR(p.x, c.at.x, 1e-3f) << c.name;
        EXPECT_NEAR(p.y, c.at.y, 1e-3f) << c.name;
        EXPECT_NEAR(p.z, c.at.z, 1e-3f) << c.name;
    }
    // The set keeps one entry per address, so it reaches 30 only if no two cells yield the same
    // material address.
    std::set<const platform::Material*> materials;
    for (game::Drops* cell : gm().gridDrops) {
        platform::Object& o = cell->gameObject();
        EXPECT_EQ(o.transform().parent(), &world.place->transform()) << o.name;
        EXPECT_EQ(o.tag, "Grid") << o.name;
        // Layer 9 is the one the pooled bystanders carry, as the pool test below checks.
        EXPECT_NE(o.layer, 9) << o.name << " must not be on the people's layer";
        EXPECT_NE(o.GetComponent<platform::Collider>(), nullptr) << o.name;
        EXPECT_NE(o.GetComponent<platform::NavObstacle>(), nullptr) << o.name;
        auto* tile = o.GetComponent<platform::MeshRenderer>();
        ASSERT_NE(tile, nullptr) << o.name;
        materials.insert(&tile->material);
    }
    EXPECT_EQ(materials.size(), 30u) << "every seat needs a material of its own";
}

// Boot makes the world from the places the content gave the game core, not from numbers of its own.
TEST_F(WorldBootTest, ParksTheTrainAndSetsThePlantersDownWhereTheContentPlacesThem) {
    Boot();
    Vec3 train = gm()._trains->transform().position();
    EXPECT_NEAR(train.x, content::TrainLayout::kRootPosition.x, 1e-4f);
    EXPECT_NEAR(train.y, content::TrainLayout::kRootPosition.y, 1e-4f);
    EXPECT_NEAR(train.z, content::TrainLayout::kRootPosition.z, 1e-4f);
    // The angle is expected a full turn above the constant, which fits a negative yaw read back
    // between 0 and 360: a yaw of -90, say, would read 270. A zero or positive kRootYaw would need
    // another expectation.
    EXPECT_NEAR(gm()._trains->transform().eulerAngles().y, 360 + content::TrainLayout::kRootYaw, 1e-2f);

    struct Spot {
        Vec3 at;
        float yaw;
    };
    // The planters are compared index by index, so this list must follow the order of the scene's
    // roots: first those by the sides, unturned, then those by the train, with their shared yaw.
    std::vector<Spot> expected;
    for (Vec3 p : content::PlanterTemplate::kBySides) expected.push_back({p, 0});
    for (Vec3 p : content::PlanterTemplate::kByTrain)
        expected.push_back({p, content::PlanterTemplate::kByTrainYaw});
    std::vector<platform::Transform*> planters;
    // Only root objects are searched, so a planter parented under another object would be missing
    // from the count.
    for (platform::Transform* root : scene().roots())
        if (root->gameObject().name.find("Planter") != std::string::npos) planters.push_back(root);
    // Stops the test on a mismatch, since the loop indexes expected by the planter's position.
    ASSERT_EQ(planters.size(), expected.size());
    for (size_t i = 0; i < planters.size(); ++i) {
        Vec3 p = planters[i]->position();
        EXPECT_NEAR(p.x, expected[i].at.x, 1e-4f) << "planter " << i;
        EXPECT_NEAR(p.z, expected[i].at.z, 1e-4f) << "planter " << i;
        EXPECT_NEAR(planters[i]->eulerAngles().y, expected[i].yaw, 1e-2f) << "planter " << i;
    }
}

TEST_F(WorldBootTest, BystanderPoolHoldsTenInactiveCopiesOfEachTemplateInTemplateOrder) {
    Boot();
    game::MobManager& mobs = *game::MobManager::Instance;
    ASSERT_GE(mobs.preload.size(), 3u);
    ASSERT_EQ(mobs.Lists.size(), mobs.preload.size() * 10);
    for (size_t t = 0; t < mobs.preload.size(); ++t) {
        // The copies are named after the part of the template path behind the last slash. Without
        // a slash, rfind gives npos, which wraps to 0 when 1 is added, and the whole string is
        // kept.
        std::string leaf = mobs.preload[t].substr(mobs.preload[t].rfind('/') + 1);
        for (int j = 1; j <= 10; ++j) {
            // Lists is flat, ten copies per template in a row: for t = 2 and j = 3 the index is 2
            // * 10 + 2 = 22.
            platform::Object& b = *mobs.Lists[t * 10 + static_cast<size_t>(j - 1)];
            EXPECT_EQ(b.name, leaf + " " + std::to_string(j));
            EXPECT_FALSE(b.activeSelf()) << b.name;
            EXPECT_EQ(b.tag, "People") << b.name;
            EXPECT_EQ(b.layer, 9) << b.name;
            EXPECT_NE(b.GetComponent<platform::Collider>(), nullptr) << b.name << " must be bumped into";
        }
    }
}

}  // namespace
}  // namespace content_testing

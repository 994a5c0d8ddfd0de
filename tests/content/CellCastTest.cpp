// What a ghost's cast meets over the seats: with the people's layer 9 left out it reaches the seat
// under a seated person; over a free seat it finds that seat; on layer 9 alone it finds the person.
#include <gtest/gtest.h>

#include "content/WorldFixture.h"
#include "core/MouseStatus.h"
#include "pieces/Drops.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace content_testing {
namespace {

using platform::PhysicsWorld;
using platform::Vec3;

class CellCastTest : public WorldFixture {
protected:
    /// A 0.25 sphere cast from a ghost's hover height along the gameplay camera's view, aimed at `target`.
    std::optional<platform::RaycastHit> CastAt(Vec3 target, int mask) {
        Vec3 down = platform::Camera::main(scene())->transform().forward();
        Vec3 from = target - down * (3.0f / -down.y);  // three units above the seat
        return PhysicsWorld::Of(scene()).SphereCast(from, 0.25f, down, 100, mask);
    }
};

TEST_F(CellCastTest, CastWithoutThePeoplesLayerFindsTheSeatUnderASeatedPerson) {
    Boot();
    StartStage(0);
    auto& taken = game::MouseStatus::Instance->whereToDrop;
    ASSERT_FALSE(taken.empty()) << "stage 1 arrives with bystanders on some seats";
    for (game::Drops* seat : taken) {
        Vec3 at = seat->transform().position();
        auto cell = CastAt(at + Vec3{0, 1.0f, 0}, -513);
        ASSERT_TRUE(cell) << seat->gameObject().name;
        EXPECT_EQ(cell->tag, "Grid");
        EXPECT_EQ(cell->object, &seat->gameObject()) << "the cast must reach the seat itself";
        auto person = CastAt(at + Vec3{0, 1.0f, 0}, 1 << 9);
        ASSERT_TRUE(person) << seat->gameObject().name;
        EXPECT_EQ(person->tag, "People") << "the bystander on " << seat->gameObject().name;
    }
    for (game::Drops* seat : gm().gridDrops) {
        auto hit = CastAt(seat->transform().position(), -513);
        ASSERT_TRUE(hit) << seat->gameObject().name;
        EXPECT_EQ(hit->object, &seat->gameObject()) << seat->gameObject().name;
        EXPECT_NE(hit->object->GetComponent<game::Drops>(), nullptr);
    }
}

}  // namespace
}  // namespace content_testing

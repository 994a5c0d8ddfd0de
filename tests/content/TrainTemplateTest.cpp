// The train as boot makes it, driven through its own animator: parked out of sight, the arrival that
// opens play with the carriage at the platform, the departure that closes play, holds the next arrival
// until it has left, and takes the seated people along as riders.
#include <gtest/gtest.h>

#include <cmath>

#include "content/WorldFixture.h"
#include "content/world/TrainAnimation.h"
#include "content/world/TrainRiders.h"
#include "core/MouseStatus.h"
#include "platform/anim/Animator.h"

namespace content_testing {
namespace {

using platform::Vec3;

class TrainTemplateTest : public WorldFixture {
protected:
    Vec3 CarriageAt() { return gm()._trains->transform().Find("Carriage")->position(); }
    content::TrainRiders& Riders() { return *gm()._trains->GetComponent<content::TrainRiders>(); }
    platform::Animator& Anim() { return *stages().anim; }
};

TEST_F(TrainTemplateTest, ParksOutOfSightAndArrivesAtThePlatformToOpenPlay) {
    Boot();
    ASSERT_NE(stages().anim, nullptr);
    EXPECT_EQ(Anim().currentStateName(), "IdleTrain");
    EXPECT_GT(std::fabs(CarriageAt().x), 30) << "a parked train must be out of view";
    EXPECT_FALSE(world.places->activeSelf());

    StartStage(0);
    Vec3 at = CarriageAt();
    EXPECT_NEAR(at.x, 0, 1e-3f);
    EXPECT_NEAR(at.y, 0, 1e-3f);
    EXPECT_NEAR(at.z, 11, 1e-3f) << "the carriage's middle stands over the middle seat row";
    EXPECT_TRUE(world.places->activeSelf());
    EXPECT_EQ(Riders().boarded(), 0);
}

TEST_F(TrainTemplateTest, DepartureClosesPlayHoldsTheNextArrivalAndCarriesTheSeatedAlong) {
    Boot();
    StartStage(0);
    const int seated = static_cast<int>(game::MouseStatus::Instance->whereToDrop.size());
    ASSERT_GT(seated, 0) << "stage 1 arrives with some seats taken";

    Anim().Play("TrainDepart");
    EXPECT_EQ(Riders().boarded(), seated) << "one rider per bystander on the carriage floor";
    Anim().Play("TrainArrived");
    Step();
    EXPECT_FALSE(gm().isGameplay);
    EXPECT_FALSE(world.places->activeSelf());
    EXPECT_EQ(Anim().currentStateName(), "TrainDepart") << "the next arrival waits for the departure";
    EXPECT_EQ(Anim().heldStateName(), "TrainArrived");

    RunSeconds(content::TrainAnimation::kDepartSeconds * 0.6);
    EXPECT_GT(CarriageAt().x, 1) << "the train pulls out along the platform";
    EXPECT_EQ(Riders().boarded(), seated);

    ASSERT_TRUE(RunUntil([this] { return Anim().IsInState("TrainArrived"); }, 5));
    EXPECT_EQ(Riders().boarded(), 0) << "the riders leave with the old train";
    EXPECT_TRUE(RunUntil([this] { return gm().isGameplay; }, 5)) << "the held arrival opens play again";
}

}  // namespace
}  // namespace content_testing

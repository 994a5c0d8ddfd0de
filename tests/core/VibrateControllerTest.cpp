// Vibration requests go from the game to the device's vibration service with their duration intact.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/VibrateController.h"
#include "platform/sdk/Vibrator.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

class VibrateControllerTest : public testing_support::SceneFixture {
protected:
    VibrateController& controller_ =
        scene().CreateObject("VibrateController").AddComponent<VibrateController>();
};

TEST_F(VibrateControllerTest, AGameplayVibrationReachesTheDeviceServiceWithItsDuration) {
    std::vector<std::int64_t> motor;  // what a phone's vibration call would be handed
    auto& vibrator = scene().AddSystem<platform::Vibrator>([&](std::int64_t ms) { motor.push_back(ms); });
    controller_.Vib(100);
    EXPECT_EQ(vibrator.requestCount(), 1);
    EXPECT_EQ(vibrator.lastDuration(), 100);
    controller_.Vib(INT_MAX);
    controller_.DoVibrate(5'000'000'000LL);  // the service takes durations past 32 bits
    controller_.Vib(0);                      // recorded, but there is nothing to vibrate for
    EXPECT_EQ(vibrator.requestCount(), 4);
    EXPECT_EQ(motor, (std::vector<std::int64_t>{100, INT_MAX, 5'000'000'000LL}));
}

TEST_F(VibrateControllerTest, ADesktopOnlyRecordsAndASceneWithoutTheServiceIgnoresTheRequest) {
    controller_.Vib(100);  // no service yet: nothing happens, nothing breaks
    auto& desktop = scene().AddSystem<platform::Vibrator>();
    controller_.Vib(100);
    EXPECT_EQ(desktop.requestCount(), 1);
    EXPECT_EQ(desktop.lastDuration(), 100);
}

}  // namespace
}  // namespace game

// The waiting groups as the opening view of every stage shows them on the reference phone: each group
// whole on the screen, the soft footprints under its people too, not only the people. The stages with
// their own train records; a rush hour's layouts are drawn at random from a shared pool.
#include <gtest/gtest.h>

#include <string>

#include "pieces/Drags.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenBounds.h"
#include "screens/UIGameplay.h"
#include "stages/Json.h"
#include "support/GameFixture.h"

namespace content_testing {
namespace {

class WaitingGroupsInView : public testing_support::GameFixture {
protected:
    void SetUp() override {
        input().SetScreenSize(1080, 1920);
        store.SetInt("Tutorial", 1);
        GameFixture::SetUp();
    }
};

TEST_F(WaitingGroupsInView, EveryTrainsGroupsAreWholeOnTheScreen) {
    for (int stage = 1; stage <= 20; ++stage) {
        if (game::Json::Instance->stageMain[static_cast<size_t>(stage - 1)].rushHour != 0) continue;
        StartStage(stage);
        const platform::Camera& camera = *platform::Camera::main(scene());
        for (platform::Object* piece : game::UIManager::Instance()->uiGameplay->pieces) {
            const platform::ScreenBox box = platform::ProjectedBounds(camera, *piece);
            ASSERT_FALSE(box.empty);
            EXPECT_TRUE(box.min.x >= 0 && box.max.x <= 1080 && box.min.y >= 0 && box.max.y <= 1920)
                << "stage " << stage << ": " << piece->name << " from x " << box.min.x << " to " << box.max.x;
        }
        game::UIManager::Instance()->UIState(game::UIManager::kStageSelect);
        gm().ResetGame();
        Step(3);
    }
}

}  // namespace
}  // namespace content_testing

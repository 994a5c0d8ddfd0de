#pragma once
// The real game scene, booted headless on the virtual clock with an in-memory store, for tests that
// play it: start a stage, wait for its train to open play, then drive pieces.

#include <gtest/gtest.h>

#include "app/StageStarter.h"
#include "content/SceneAssembly.h"
#include "core/GameManager.h"
#include "core/MouseStatus.h"
#include "pieces/Drags.h"
#include "platform/scene/Object.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/store/KeyValueStore.h"
#include "screens/UIManager.h"
#include "stages/Json.h"
#include "stages/StageManager.h"
#include "support/SceneFixture.h"

namespace testing_support {

class GameFixture : public SceneFixture {
protected:
    void SetUp() override {
        scene().SetStore(&store);
        content::AssembleScene(scene(), platform::SdkSettings{}, 0);
        ASSERT_TRUE(RunUntil(
            [] {
                auto* stages = game::StageManager::Instance();
                auto* ui = game::UIManager::Instance();
                return stages && stages->IsPoolComplete() && ui && ui->loadingScreen &&
                       !ui->loadingScreen->activeSelf();
            },
            10))
            << "boot did not finish";
    }

    /// Starts a stage as a stage button does and waits until its first train has opened play and its
    /// pieces have slid into their slots.
    void StartStage(int stage) {
        app::StageStarter::StartStage(stage);
        ASSERT_TRUE(RunUntil([] { return game::GameManager::Instance()->isGameplay; }, 20));
        RunSeconds(1.2);
    }

    /// The same, with the stage's first train laid out as `layout` instead of as its file says: for
    /// tests that need one train whatever the stage files hold.
    void StartStageWithFirstTrain(int stage, const game::StageDoor1& layout) {
        game::Json::Instance->stageDoor1.at(static_cast<size_t>(stage - 1)) = layout;
        StartStage(stage);
    }

    game::GameManager& gm() { return *game::GameManager::Instance(); }
    game::MouseStatus& record() { return *game::MouseStatus::Instance; }
    game::StageManager& stages() { return *game::StageManager::Instance(); }
    /// The train's waiting group of `variant` (the first one, by slot).
    game::Drags& GroupOfVariant(int variant) {
        for (int k = 0; k < game::Json::Instance->limitPlace; ++k)
            if (game::Json::Instance->piece[static_cast<size_t>(k)] == variant)
                return *stages().pieceList[static_cast<size_t>(k)]->GetComponent<game::Drags>();
        ADD_FAILURE() << "no group of variant " << variant << " on this train";
        return *stages().pieceList[0]->GetComponent<game::Drags>();
    }

    platform::KeyValueStore store = platform::KeyValueStore::InMemory();
};

/// The game on the reference portrait screen (1080 × 1920) of a player who has seen the tutorial.
class SeenTutorialFixture : public GameFixture {
protected:
    void SetUp() override {
        input().SetScreenSize(1080, 1920);
        store.SetInt("Tutorial", 1);
        GameFixture::SetUp();
    }
};

}  // namespace testing_support

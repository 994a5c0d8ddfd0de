// Booting the real scene headless: the first-start flag read from the store, and the loading sequence
// that ends on its real-time waits whatever the game's time scale.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/SceneAssembly.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/MobManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/store/KeyValueStore.h"
#include "screens/UIManager.h"
#include "stages/StageManager.h"
#include "support/SceneFixture.h"

namespace {

/// Assembles the real scene over a store the test has filled first; Boot does not wait for anything.
class BootTest : public testing_support::SceneFixture {
protected:
    void Assemble(std::optional<int> tutorial) {
        if (tutorial) store.SetInt("Tutorial", *tutorial);
        scene().SetStore(&store);
        content::AssembleScene(scene(), platform::SdkSettings{}, 0);
    }
    static bool LoadingEnded() {
        auto* ui = game::UIManager::Instance();
        auto* audio = game::AudioManager::Instance();
        if (!ui || !ui->loadingScreen || ui->loadingScreen->activeSelf()) return false;
        if (!audio || !audio->audioSourceBGM || audio->BGM.empty()) return false;
        return audio->audioSourceBGM->isPlaying() &&
               audio->audioSourceBGM->playingClip() == audio->BGM[0].get();
    }

    platform::KeyValueStore store = platform::KeyValueStore::InMemory();
};

struct TutorialCase {
    std::optional<int> stored;
    bool startDevice;
};

class BootTutorialTest : public BootTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(BootTutorialTest, StartDeviceFollowsTheStoredTutorialFlag) {
    Assemble(GetParam().stored);
    Step(3);
    ASSERT_NE(game::GameManager::Instance(), nullptr);
    EXPECT_EQ(game::GameManager::Instance()->startDevice, GetParam().startDevice);
}

INSTANTIATE_TEST_SUITE_P(Stored, BootTutorialTest,
                         ::testing::Values(TutorialCase{std::nullopt, true}, TutorialCase{0, true},
                                           TutorialCase{1, false}),
                         [](const auto& info) {
                             const auto& stored = info.param.stored;
                             return stored ? "TutorialFlag" + std::to_string(*stored) : "NothingStored";
                         });

/// Runs the boot until the bystanders are made, then on with the given time scale: the waits after that
/// are real time, so a paused game still ends the loading sequence, 2.2 s (main menu) and 2.5 s (loading
/// screen gone, music 0) later.
class BootSequenceTest : public BootTest, public ::testing::WithParamInterface<float> {};

TEST_P(BootSequenceTest, EndsWithMusicTwoAndAHalfRealSecondsAfterTheBystandersAreMade) {
    Assemble(1);
    // The bystanders come two fixed steps into the sequence, once the train, planters and cells stand.
    ASSERT_TRUE(
        RunUntil([] { return game::MobManager::Instance && !game::MobManager::Instance->Lists.empty(); }, 1));
    scene().time().timeScale = GetParam();
    auto* ui = game::UIManager::Instance();
    ASSERT_TRUE(ui && ui->mainMenu && ui->loadingScreen);

    RunSeconds(2.1);
    EXPECT_FALSE(ui->mainMenu->activeSelf()) << "main menu before its 2.2 s";
    RunSeconds(0.2);
    EXPECT_TRUE(ui->mainMenu->activeSelf()) << "no main menu 2.3 s after the bystanders";
    EXPECT_FALSE(LoadingEnded()) << "loading screen gone before its 0.3 s";
    RunSeconds(0.3);
    EXPECT_TRUE(LoadingEnded()) << "not over 2.6 s after the bystanders";
}

INSTANTIATE_TEST_SUITE_P(TimeScale, BootSequenceTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param == 0 ? "Paused" : "Running"; });

TEST_F(BootTest, PoolIsCompleteWhenTheLoadingSequenceEnds) {
    Assemble(1);
    ASSERT_TRUE(RunUntil(LoadingEnded, 2.8)) << "not over 2.8 s after boot";
    ASSERT_NE(game::StageManager::Instance(), nullptr);
    EXPECT_TRUE(game::StageManager::Instance()->IsPoolComplete());
}

}  // namespace

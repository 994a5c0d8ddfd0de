// Booting the real scene headless: the first-start flag read from the store, and the loading sequence
// that ends on its real-time waits whatever the game's time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "content/SceneAssembly.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/MobManager.h"
#include "pieces/Drags.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"
#include "screens/UIMenu.h"
#include "stages/Json.h"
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

/// Runs the boot until the bystanders are made, then on with the given time scale from the moment the
/// piece pool is full (it fills on fixed steps): the waits after that are real time, so a paused game
/// still ends the loading sequence, 2.2 s (main menu) and 2.5 s (loading screen gone, music 0) after
/// the bystanders.
class BootSequenceTest : public BootTest, public ::testing::WithParamInterface<float> {
protected:
    void RunSecondsScaledOncePoolIsFull(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            if (game::StageManager::Instance()->IsPoolComplete()) scene().time().timeScale = GetParam();
            Step();
        }
    }
};

TEST_P(BootSequenceTest, EndsWithMusicTwoAndAHalfRealSecondsAfterTheBystandersAreMade) {
    Assemble(1);
    // The bystanders come two fixed steps into the sequence, once the train, planters and cells stand.
    ASSERT_TRUE(
        RunUntil([] { return game::MobManager::Instance && !game::MobManager::Instance->Lists.empty(); }, 1));
    auto* ui = game::UIManager::Instance();
    ASSERT_TRUE(ui && ui->mainMenu && ui->loadingScreen);

    RunSecondsScaledOncePoolIsFull(2.1);
    EXPECT_FALSE(ui->mainMenu->activeSelf()) << "main menu before its 2.2 s";
    RunSecondsScaledOncePoolIsFull(0.2);
    EXPECT_TRUE(ui->mainMenu->activeSelf()) << "no main menu 2.3 s after the bystanders";
    EXPECT_FALSE(LoadingEnded()) << "loading screen gone before its 0.3 s";
    // Screens draw in their order, and the menu lets its scene show through: over the loading screen
    // both titles would show.
    EXPECT_GT(ui->loadingScreen->transform().GetSiblingIndex(), ui->mainMenu->transform().GetSiblingIndex())
        << "the menu draws over the loading screen";
    RunSecondsScaledOncePoolIsFull(0.3);
    EXPECT_TRUE(LoadingEnded()) << "not over 2.6 s after the bystanders";
    EXPECT_EQ(scene().time().timeScale, GetParam());
}

/// A slow device: every frame lasts this long in real time (the virtual clock, as a phone that manages
/// 10 or 4 frames a second while it boots).
class SlowFramesTest : public BootTest, public ::testing::WithParamInterface<double> {
protected:
    void Frame() { scene().Frame(GetParam()); }
    bool RunFramesUntil(const std::function<bool()>& done, double maxSeconds,
                        const std::function<void()>& eachFrame) {
        for (int i = 0; i < static_cast<int>(maxSeconds / GetParam()); ++i) {
            if (done()) return true;
            Frame();
            eachFrame();
            if (HasFailure()) return false;  // the first frame that shows the fault says enough
        }
        return done();
    }
    /// The groups the player could see: the pool's copies that are switched on, once the loading screen
    /// no longer covers the scene.
    static std::vector<game::Drags*> GroupsInSight() {
        std::vector<game::Drags*> seen;
        auto* ui = game::UIManager::Instance();
        if (ui && ui->loadingScreen && ui->loadingScreen->activeSelf()) return seen;
        for (platform::Transform* t : game::GameManager::Instance()->transform().children())
            if (auto* group = t->gameObject().GetComponent<game::Drags>();
                group && t->gameObject().activeInHierarchy())
                seen.push_back(group);
        return seen;
    }
};

TEST_P(SlowFramesTest, NoGroupButTheTrainsOwnIsEverInSight) {
    Assemble(std::nullopt);  // a fresh start: Play leads straight into stage 1
    auto* ui = game::UIManager::Instance();
    ASSERT_TRUE(ui);
    auto nothingInSight = [&] {
        const auto seen = GroupsInSight();
        ASSERT_TRUE(seen.empty()) << seen.size() << " group(s) stand on the platform before any stage";
        if (ui->mainMenu && ui->mainMenu->activeSelf()) {
            ASSERT_TRUE(game::StageManager::Instance()->IsPoolComplete())
                << "the menu before the pool is full";
        }
    };
    ASSERT_TRUE(RunFramesUntil([&] { return LoadingEnded(); }, 60, nothingInSight)) << "boot never ended";
    ASSERT_TRUE(game::StageManager::Instance()->IsPoolComplete());

    // Play, tapped as a player does.
    ASSERT_TRUE(ui->mainMenu->GetComponent<game::UIMenu>());
    const platform::Vec2 play =
        platform::RectTransform::Of(ui->mainMenu->GetComponent<game::UIMenu>()->playButton->gameObject())
            .screenRect()
            .center();
    input().InjectMouseMove(play);
    Frame();
    input().InjectMouseButton(0, true);
    Frame();
    input().InjectMouseButton(0, false);
    Frame();
    ASSERT_EQ(ui->currentState(), game::UIManager::kGameplay);

    // From the stage's start until well after its first train opened play, only that train's groups.
    auto onlyTheTrainsOwn = [&] {
        const auto& own = ui->uiGameplay->pieces;
        for (game::Drags* group : GroupsInSight())
            ASSERT_NE(std::find(own.begin(), own.end(), &group->gameObject()), own.end())
                << group->gameObject().name << " stands on the platform but is not the train's";
        ASSERT_LE(own.size(), static_cast<size_t>(game::Json::Instance->limitPlace));
    };
    onlyTheTrainsOwn();
    ASSERT_TRUE(
        RunFramesUntil([] { return game::GameManager::Instance()->isGameplay; }, 30, onlyTheTrainsOwn));
    for (int i = 0; i < static_cast<int>(5 / GetParam()); ++i) {
        Frame();
        onlyTheTrainsOwn();
        if (HasFailure()) return;
    }
    EXPECT_EQ(GroupsInSight().size(), static_cast<size_t>(game::Json::Instance->limitPlace));
}

INSTANTIATE_TEST_SUITE_P(FrameSeconds, SlowFramesTest, ::testing::Values(1.0 / 30, 0.1, 0.25),
                         [](const auto& info) {
                             return "Frame" + std::to_string(static_cast<int>(info.param * 1000 + 0.5)) +
                                    "ms";
                         });

INSTANTIATE_TEST_SUITE_P(TimeScale, BootSequenceTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param == 0 ? "Paused" : "Running"; });

TEST_F(BootTest, PoolIsCompleteWhenTheLoadingSequenceEnds) {
    Assemble(1);
    ASSERT_TRUE(RunUntil(LoadingEnded, 2.8)) << "not over 2.8 s after boot";
    ASSERT_NE(game::StageManager::Instance(), nullptr);
    EXPECT_TRUE(game::StageManager::Instance()->IsPoolComplete());
}

}  // namespace

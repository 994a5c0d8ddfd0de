// The main menu's sound toggle, the pause screen and the leave confirmation, through their real buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"
#include "screens/ScreensFixture.h"
#include "screens/UIGameplay.h"
#include "screens/UILeaveConfirm.h"
#include "screens/UIMenu.h"
#include "screens/UIPaused.h"

namespace {

using game::AudioManager;
using game::UIManager;
using platform::UiIcon;

// Drives the menu, pause and leave screens by tapping their real buttons or pressing the back key,
// then checks the screen state, audio sources, stored keys and ad banner. The accessors look each
// screen's component up from the UI manager's objects, so a test calls Boot first and may store
// settings before it. ExpectSound ties the toggle to what the player hears and sees; what is
// stored is checked separately, because sound can be on with nothing stored.
class Menus : public screens_testing::ScreensFixture {
protected:
    game::UIMenu* Menu() const { return ui->mainMenu->GetComponent<game::UIMenu>(); }
    game::UIPaused* PauseScreen() const { return ui->paused->GetComponent<game::UIPaused>(); }
    game::UILeaveConfirm* Leave() const { return ui->leaveConfirm->GetComponent<game::UILeaveConfirm>(); }
    void ExpectSound(bool on) {
        EXPECT_EQ(Menu()->soundToggle->isOn(), on);
        EXPECT_EQ(musicSource->mute(), !on);
        EXPECT_EQ(sfxSource->mute(), !on);
        EXPECT_EQ(Menu()->sound->sprite.icon, on ? UiIcon::SoundOn : UiIcon::SoundOff);
        EXPECT_EQ(Menu()->soundToggle->spriteState.pressedSprite,
                  (on ? Menu()->soundOnX : Menu()->soundOffX).pressedSprite);
    }
};

TEST_F(Menus, TheStoredSoundSettingReachesTheAudioThroughTheToggle) {
    // Stored before Boot, because the test is about what startup reads: 0 has to come up as a
    // toggle that is off and two muted sources, with the stored 0 left as it was.
    store.SetInt("IsSound", 0);
    Boot();
    ExpectSound(false);
    EXPECT_EQ(Stored("IsSound"), 0);

    Tap(Menu()->soundToggle);
    ExpectSound(true);
    EXPECT_EQ(Stored("IsSound"), 1);
    Tap(Menu()->soundToggle);
    ExpectSound(false);
    EXPECT_EQ(Stored("IsSound"), 0);
}

TEST_F(Menus, WithNothingStoredTheSoundIsOnAndNothingIsWritten) {
    Boot();
    ExpectSound(true);
    EXPECT_FALSE(store.HasKey("IsSound"));
}

TEST_F(Menus, ThePauseScreenShowsTheBannerAndResumesARushHourStageWithItsOwnMusic) {
    Boot(true);
    // The banner takes time to load, so each try shows it, notes whether it is visible and hides
    // it again. It therefore ends hidden, and a banner seen after the pause tap was put up by the
    // pause screen.
    ASSERT_TRUE(RunUntil(
        [this] {
            ads->ShowBanner();
            bool up = network->bannerVisible();
            ads->HideBanner();
            return up;
        },
        3))
        << "the banner never loaded";
    auto playing = [this] { return musicSource->playingClip(); };
    const platform::AudioClip* everyday = audio->BGM[AudioManager::kMusic].get();
    const platform::AudioClip* rush = audio->BGM[AudioManager::kRushHourMusic].get();
    // Set by hand together with the rush hour clip, since no stage is loaded here; resuming is
    // expected to bring that clip back.
    json->rushHour = true;
    ui->UIState(UIManager::kGameplay);
    audio->SwitchBGM(AudioManager::kRushHourMusic);
    Step();
    // Empties the sound record so that the pause tap's own effect is the only entry compared
    // below.
    ClearSounds();

    Tap(ui->uiGameplay->pause);
    EXPECT_EQ(State(), UIManager::kPaused);
    EXPECT_EQ(scene().time().timeScale, 0);
    EXPECT_EQ(playing(), everyday);
    EXPECT_EQ(Sounds(), std::vector<std::string>{Sfx(game::AudioManager::kPause)});
    EXPECT_TRUE(network->bannerVisible());

    Tap(PauseScreen()->resume);
    EXPECT_EQ(State(), UIManager::kGameplay);
    EXPECT_EQ(playing(), rush);
    EXPECT_FALSE(network->bannerVisible());

    // The back key pauses and resumes without touching the music: the same piece plays on.
    RunSeconds(1);
    // After a second of play the position is well past the start, so a clip restarted by pausing
    // or resuming would report a smaller time and fail the check.
    double into = musicSource->time();
    PressBack();
    EXPECT_EQ(State(), UIManager::kPaused);
    PressBack();
    EXPECT_EQ(State(), UIManager::kGameplay);
    EXPECT_EQ(playing(), rush);
    EXPECT_GE(musicSource->time(), into);

    json->rushHour = false;
    audio->SwitchBGM(AudioManager::kMusic);
    RunSeconds(1);
    into = musicSource->time();
    Tap(ui->uiGameplay->pause);
    Tap(PauseScreen()->resume);
    EXPECT_EQ(playing(), everyday) << "a normal stage keeps its music";
    EXPECT_GE(musicSource->time(), into) << "and does not start it over";
    EXPECT_FLOAT_EQ(musicSource->pitch(), 1) << "rush hour changes the arrangement, never the pitch";
}

TEST_F(Menus, BackToTheMenuFromThePauseScreenResetsTheStageAndDropsThePenalties) {
    Boot();
    // A value other than 1, so that the reset to 1 can be seen.
    json->train = 2;
    ui->UIState(UIManager::kGameplay);
    // Adds a penalty first; otherwise the zero count below would prove nothing.
    ui->PlusUndo();
    Step();
    Tap(ui->uiGameplay->pause);
    Tap(PauseScreen()->backMenu);
    EXPECT_EQ(State(), UIManager::kMainMenu);
    EXPECT_EQ(json->train, 1) << "the stage was reset";
    EXPECT_EQ(ui->UndoCount(), 0);
    EXPECT_EQ(scene().time().timeScale, 1);
    EXPECT_FALSE(store.HasKey("LevelClear"));
}

TEST_F(Menus, TheLeaveConfirmationGoesBackOrQuits) {
    Boot();
    PressBack();
    ASSERT_EQ(State(), UIManager::kLeaveConfirm);
    Tap(Leave()->back);
    EXPECT_EQ(State(), UIManager::kMainMenu);
    EXPECT_FALSE(scene().quitRequested());

    // The first press opens the confirmation and the second closes it.
    PressBack();
    PressBack();
    EXPECT_EQ(State(), UIManager::kMainMenu) << "the back key leaves the confirmation too";

    PressBack();
    // Cleared after the back key, so only the exit button's click is left to compare.
    ClearSounds();
    Tap(Leave()->exit);
    EXPECT_TRUE(scene().quitRequested());
    EXPECT_EQ(Sounds(), std::vector<std::string>{Sfx(game::AudioManager::kClick)});
}

}  // namespace

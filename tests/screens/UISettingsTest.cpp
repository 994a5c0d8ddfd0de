// The settings panel from the main menu and from the pause screen, through its real switches: what each
// switch mutes and stores, how the menu's sound button keeps in step, what a later start applies, and
// that vibration switched off sends no request to the device.
#include <gtest/gtest.h>

#include <string>

#include "core/SavedProgress.h"
#include "core/VibrateController.h"
#include "platform/sdk/Vibrator.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"
#include "screens/ScreensFixture.h"
#include "screens/UIMenu.h"
#include "screens/UIPaused.h"
#include "screens/UISettings.h"

namespace {

using game::UIManager;
using platform::Object;

// Each test boots the game, works the switches by tapping them, and then compares the audio
// sources, the stored values and the menu's button with one expected state. The helpers take the
// screen as an argument, so the same steps run against the main menu's panel and the pause
// screen's.
class Settings : public screens_testing::ScreensFixture {
protected:
    game::UIMenu* Menu() const { return ui->mainMenu->GetComponent<game::UIMenu>(); }
    game::UISettings* Panel(Object* screen) const {
        return screen->GetComponentInChildren<game::UISettings>(true);
    }
    // Searches by object name and returns the first match; nullptr when the screen has none, which
    // OpenFrom turns into a test failure.
    Object* OpenButton(Object* screen) const {
        for (auto* b : screen->GetComponentsInChildren<platform::Button>())
            if (b->gameObject().name == "SettingsButton") return &b->gameObject();
        return nullptr;
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT here leaves only this
    // helper, and the calling test carries on.
    void OpenFrom(Object* screen) {
        Object* open = OpenButton(screen);
        ASSERT_NE(open, nullptr);
        Tap(*open);
        ASSERT_TRUE(Panel(screen)->gameObject().activeInHierarchy());
    }
    /// music, effects, vibration, the menu's sound button: as shown, as stored and as the audio has it.
    void Expect(bool music, bool effects, bool vibration) {
        EXPECT_EQ(musicSource->mute(), !music);
        EXPECT_EQ(sfxSource->mute(), !effects);
        EXPECT_EQ(Stored("Music"), music ? 1 : 0);
        EXPECT_EQ(Stored("Effects"), effects ? 1 : 0);
        EXPECT_EQ(game::SavedProgress::Vibration(&store), vibration);
        // The condition groups as (music || effects) ? 1 : 0, so music off with effects on still
        // expects 1.
        EXPECT_EQ(Stored("IsSound"), music || effects ? 1 : 0) << "the menu's button is on while either is";
        EXPECT_EQ(Menu()->soundToggle->isOn(), music || effects);
    }
};

// A thumb aims at the name as often as at the pill: the whole row, at least 48 dp high, is the switch.
TEST_F(Settings, ATapAnywhereOnARowFlipsItsSwitch) {
    Boot();
    OpenFrom(ui->mainMenu);
    game::UISettings* panel = Panel(ui->mainMenu);
    const float dp = 1080.0f / 360;  // the fixture's phone is 1080 pixels wide
    for (platform::Toggle* row : {panel->music, panel->effects, panel->vibration}) {
        const platform::UiRect r = platform::RectTransform::Of(row->gameObject()).screenRect();
        EXPECT_GE(r.max.y - r.min.y, 48 * dp) << row->gameObject().name;
        for (float along : {0.05f, 0.5f, 0.95f}) {  // the name's start, the middle, the pill
            const bool before = row->isOn();
            TapAt({r.min.x + along * (r.max.x - r.min.x), r.center().y});
            EXPECT_NE(row->isOn(), before) << row->gameObject().name << " at " << along << " of the row";
        }
    }
}

TEST_F(Settings, EachSwitchMutesItsOwnSoundAndTheMenuButtonKeepsInStep) {
    Boot();
    OpenFrom(ui->mainMenu);
    game::UISettings* panel = Panel(ui->mainMenu);
    EXPECT_TRUE(panel->music->isOn() && panel->effects->isOn() && panel->vibration->isOn());

    // The switches go off one at a time: after music, effects alone keep the menu's button on, and
    // vibration has no say in it. Only the third tap brings "IsSound" to 0 and changes the icon.
    Tap(panel->music);
    Expect(false, true, true);
    Tap(panel->vibration);
    Expect(false, true, false);
    Tap(panel->effects);
    Expect(false, false, false);
    EXPECT_EQ(Menu()->sound->sprite.icon, platform::UiIcon::SoundOff);

    // The back key closes the panel and leaves the menu where it is.
    PressBack();
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
    EXPECT_EQ(State(), UIManager::kMainMenu);

    // The menu's button switches both sounds on; the panel shows it when it opens again.
    Tap(Menu()->soundToggle);
    Expect(true, true, false);
    OpenFrom(ui->mainMenu);
    // The pointer is the one taken before the panel was closed, so its switches must have picked
    // up a change made while it was hidden.
    EXPECT_TRUE(panel->music->isOn() && panel->effects->isOn());
    EXPECT_FALSE(panel->vibration->isOn());
    Tap(panel->close);
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
}

TEST_F(Settings, ThePauseScreenHasTheSameSettingsAndTheMenuShowsThemOnReturn) {
    Boot();
    stages->currStage = 1;
    ui->UIState(UIManager::kGameplay);
    ui->UIState(UIManager::kPaused);
    OpenFrom(ui->paused);
    Tap(Panel(ui->paused)->effects);
    Tap(Panel(ui->paused)->music);
    PressBack();
    EXPECT_EQ(State(), UIManager::kPaused) << "the key closed the panel only";
    // Time is still stopped, so the taps and the back key above had to work at time scale 0.
    EXPECT_EQ(scene().time().timeScale, 0);
    ui->UIState(UIManager::kMainMenu);
    Expect(false, false, true);
    EXPECT_EQ(Menu()->sound->sprite.icon, platform::UiIcon::SoundOff);
}

TEST_F(Settings, TheStoredSwitchesReachTheAudioAtStart) {
    struct Case {
        const char* name;
        int isSound, music, effects;  // -1: not stored
        bool musicOn, effectsOn;
    };
    // With "Music" and "Effects" missing, both follow "IsSound": 0, -1, -1 expects both off. With
    // all three missing, both are on.
    const Case cases[] = {
        {"nothing stored", -1, -1, -1, true, true},
        {"an older store with the sound off", 0, -1, -1, false, false},
        {"music off only", 1, 0, 1, false, true},
        {"effects off only", 1, 1, 0, true, false},
        {"both off", 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScene();
        ResetStore();
        // Called by hand because gtest runs SetUp once per test, while each case needs a fresh
        // scene and store.
        ScreensFixture::SetUp();
        if (c.isSound >= 0) store.SetInt("IsSound", c.isSound);
        if (c.music >= 0) store.SetInt("Music", c.music);
        if (c.effects >= 0) store.SetInt("Effects", c.effects);
        // Boot comes after the writes, since the stored values must reach the audio with no panel
        // opened and no switch tapped.
        Boot();
        EXPECT_EQ(musicSource->mute(), !c.musicOn);
        EXPECT_EQ(sfxSource->mute(), !c.effectsOn);
        EXPECT_EQ(Menu()->soundToggle->isOn(), c.musicOn || c.effectsOn);
    }
}

TEST_F(Settings, VibrationSwitchedOffSendsNoRequestToTheDevice) {
    Boot();
    auto& vibrator = scene().AddSystem<platform::Vibrator>();
    gm->vibrateController =
        &scene().CreateObject("VibrateController").AddComponent<game::VibrateController>();
    gm->DoVibrate();
    // This first request proves that the path to the device works; without it, an unchanged count
    // later would prove nothing.
    ASSERT_EQ(vibrator.requestCount(), 1);

    OpenFrom(ui->mainMenu);
    Tap(Panel(ui->mainMenu)->vibration);
    gm->DoVibrate();
    EXPECT_EQ(vibrator.requestCount(), 1) << "switched off";
    // The panel is still open from the first tap, so the switch can be tapped again directly.
    Tap(Panel(ui->mainMenu)->vibration);
    gm->DoVibrate();
    EXPECT_EQ(vibrator.requestCount(), 2) << "on again";
    EXPECT_EQ(vibrator.lastDuration(), 100);
}

}  // namespace

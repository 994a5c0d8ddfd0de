// The sound service in a scene put together as the game's is: an AudioManager object carrying the music
// and effect sources, with the effect and music lists loaded from the generated sounds. Run both
// without a sound card (as on build machines) and with one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestSupport.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using platform::AudioClip;
using platform::AudioSource;

// The position in this array is the effect's index: SetUp pushes the names in this order, so
// SFX[1] is the pop, SFX[2] the arrival and SFX[6] the thud. The tests compare against those
// numbers, so moving a name breaks them.
const char* const kEffects[] = {
    "sfx00_click",     "sfx01_pop",        "sfx02_arrival",     "sfx03_whistle",
    "sfx04_pause",     "sfx05_soft_tick",  "sfx06_thud",        "sfx07_fanfare",
    "sfx08_one_star",  "sfx09_soft_chime", "sfx10_locked",      "sfx11_soft_blip",
    "sfx12_soft_rise", "sfx13_two_stars",  "sfx14_three_stars", "sfx15_bump",
};

// The bool parameter decides whether a null-backend sound device joins the scene. Expectations on
// the AudioSource itself hold in both runs, while those on the card's voices need the device.
class AudioManagerTest : public testing_support::SceneFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // Without the device wish the first operand is false, so nothing is opened and device_
        // stays null. When opening fails, the skip returns from SetUp and gtest leaves out the
        // test body, so manager() is not used before it exists.
        if (WithDevice() && !(device_ = audio_test::AddNullDevice(scene())))
            GTEST_SKIP() << "OpenAL could not open its null backend here";
        platform::Object& holder = scene().CreateObject("AudioManager");
        AudioSource& music = holder.AddComponent<AudioSource>();
        AudioSource& effects = holder.AddComponent<AudioSource>();
        AudioManager& manager = holder.AddComponent<AudioManager>();
        for (const char* name : kEffects) manager.SFX.push_back(AudioClip::Named(name));
        manager.BGM.push_back(AudioClip::Named("bgm00_music"));
        manager.audioSourceBGM = &music;
        manager.audioSourceSFX = &effects;
        // The clip lists and both sources are wired up before this first frame runs.
        Step();
    }
    static bool WithDevice() { return GetParam(); }
    AudioManager& manager() { return *AudioManager::Instance(); }
    /// What the sound card reports for a source's sounding voices, when there is a card.
    std::vector<platform::AudioDevice::VoiceState> CardStates(const AudioSource& source) {
        std::vector<platform::AudioDevice::VoiceState> out;
        // With no device the result is empty, so a loop over it checks nothing in the silent run.
        if (device_)
            for (auto voice : source.deviceVoices()) out.push_back(device_->QueryVoice(voice));
        return out;
    }

    // Null in the silent run; the tests use it as the switch for their checks on the card. The
    // fixture never deletes it.
    platform::AudioDevice* device_ = nullptr;
};

TEST_P(AudioManagerTest, ThePlacementPairStartedInOneFrameOverlapsOnTheEffectSource) {
    manager().PlaySFX(game::AudioManager::kThud);
    manager().PlaySFX(game::AudioManager::kPop);
    Step();
    AudioSource& effects = *manager().audioSourceSFX;
    // Clips are compared by pointer and in the order they were started, thud before pop. The
    // second effect must neither cut off nor replace the first.
    EXPECT_EQ(effects.oneShotClips(),
              (std::vector<const AudioClip*>{manager().SFX[6].get(), manager().SFX[1].get()}));
    EXPECT_EQ(effects.clip(), manager().SFX[1]) << "the source's clip is the last effect asked for";
    EXPECT_FALSE(manager().audioSourceBGM->isPlaying());
    if (device_) {
        auto states = CardStates(effects);
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(states[0].clipId, manager().SFX[6]->id());
        EXPECT_EQ(states[1].clipId, manager().SFX[1]->id());
        EXPECT_TRUE(states[0].playing && states[1].playing);
    }
    // The pop is the shorter of the two; each voice lets go when its own effect is over.
    RunSeconds(manager().SFX[1]->length() + 0.05);
    EXPECT_EQ(effects.oneShotClips(), std::vector<const AudioClip*>{manager().SFX[6].get()});
    // By now the pop's length, 0.05 s and the thud's full length have passed since both started,
    // so the thud is over too.
    RunSeconds(manager().SFX[6]->length());
    EXPECT_EQ(effects.oneShotsPlaying(), 0);
}

TEST_P(AudioManagerTest, PlayingTheMusicAgainStartsItOverAndItLoops) {
    AudioSource& music = *manager().audioSourceBGM;
    manager().PlayBGM(0);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop());
    EXPECT_EQ(music.playingClip(), manager().BGM[0].get());
    RunSeconds(3);
    EXPECT_NEAR(music.time(), 3.0, 1e-3);

    manager().PlayBGM(0);
    // Read before any frame runs: the second PlayBGM rewinds at once, from about 3 s to exactly 0.
    EXPECT_DOUBLE_EQ(music.time(), 0.0);
    EXPECT_EQ(music.startCount(), 2);
    double length = manager().BGM[0]->length();
    // One second past the end must wrap round: a 20 s track would have run 21 s and stand at 1 s
    // again.
    RunSeconds(length + 1);
    EXPECT_TRUE(music.isPlaying()) << "the music goes on until the game ends";
    EXPECT_NEAR(music.time(), 1.0, 1e-3);
    if (device_) {
        auto states = CardStates(music);
        ASSERT_EQ(states.size(), 1u);
        EXPECT_TRUE(states[0].playing);
        EXPECT_TRUE(states[0].looping);
        EXPECT_EQ(states[0].clipId, manager().BGM[0]->id());
    }
}

TEST_P(AudioManagerTest, MutingBothSourcesSilencesThemWithoutStoppingThem) {
    manager().PlayBGM(0);
    // The click starts before the mute and the arrival after it. After one second only the arrival
    // is left in the list, which shows that muted effects still run out on time.
    manager().PlaySFX(game::AudioManager::kClick);
    for (AudioSource* s : {manager().audioSourceBGM, manager().audioSourceSFX}) s->SetMute(true);
    manager().PlaySFX(
        game::AudioManager::kArrival);  // effects asked for while muted are kept count of, unheard
    RunSeconds(1);
    EXPECT_TRUE(manager().audioSourceBGM->isPlaying());
    EXPECT_NEAR(manager().audioSourceBGM->time(), 1.0, 1e-3);
    EXPECT_EQ(manager().audioSourceSFX->oneShotClips(),
              std::vector<const AudioClip*>{manager().SFX[2].get()});
    // Muting sets the gain of the voices to zero and leaves them on the card, so the music's
    // position moves on unheard.
    for (AudioSource* s : {manager().audioSourceBGM, manager().audioSourceSFX})
        for (auto& state : CardStates(*s)) EXPECT_FLOAT_EQ(state.gain, 0.0f);

    // No effect or track is started again here: the voices already on the card must return to full
    // gain.
    for (AudioSource* s : {manager().audioSourceBGM, manager().audioSourceSFX}) s->SetMute(false);
    for (AudioSource* s : {manager().audioSourceBGM, manager().audioSourceSFX})
        for (auto& state : CardStates(*s)) EXPECT_FLOAT_EQ(state.gain, 1.0f);
}

TEST_P(AudioManagerTest, AnIndexTheSceneDidNotConfigureIsLoggedAndSkipped) {
    // Capturing has to begin before the two calls, since their log lines are what is counted.
    testing::internal::CaptureStderr();
    // Both indexes lie outside the lists: SetUp loads a single track, so 0 is the only valid music
    // index. Each call must write one line, hence two newlines, and start nothing.
    manager().PlaySFX(game::AudioManager::kSfxCount);
    manager().PlayBGM(1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_EQ(manager().audioSourceSFX->oneShotsPlaying(), 0);
    EXPECT_FALSE(manager().audioSourceBGM->isPlaying());
}

// Each test runs twice, with the suffix Silent for false and WithSoundCard for true.
INSTANTIATE_TEST_SUITE_P(Device, AudioManagerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithSoundCard" : "Silent"; });

}  // namespace
}  // namespace game

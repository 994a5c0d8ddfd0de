// Audio sources driven by the real frame loop: what they report playing (the same with and without a
// sound card), and what they tell the sound card when there is one.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestSupport.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

using audio_test::SilentClip;

// Plays clips through a source on a scene object, moves the clock with Step and RunSeconds, and
// compares the source's own account of what is sounding with the expected position. These checks
// need no sound card, because the source works out positions and endings from the clock. A second
// fixture derives from this one, adds a device on the null backend before the first step, and
// reads back what the source passed to its voices.
class AudioSourceTest : public testing_support::SceneFixture {
protected:
    void SetUp() override { Step(); }  // the clock has started; positions count from here
    AudioSource& source() { return source_; }
    // The scene owns the source and this is a plain reference, so it must not be used once the
    // speaker object has been destroyed.
    AudioSource& source_ = scene().CreateObject("speaker").AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, PlayStartsOverFromTheBeginningAndAClipThatDoesNotLoopEndsOnTime) {
    source().SetClip(SilentClip("tune", 1.0));
    source().Play();
    EXPECT_TRUE(source().isPlaying());
    EXPECT_DOUBLE_EQ(source().time(), 0.0);
    RunSeconds(0.5);
    EXPECT_NEAR(source().time(), 0.5, 1e-4);

    // Playing again at 0.5 s goes back to 0. Without that, the 0.9 s that follow would reach 1.4 s
    // and the clip would already be over; as it is, it ends between 0.9 and 1.05 s.
    source().Play();
    EXPECT_DOUBLE_EQ(source().time(), 0.0);
    EXPECT_EQ(source().startCount(), 2);
    RunSeconds(0.9);
    EXPECT_TRUE(source().isPlaying());
    RunSeconds(0.15);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(source().playingClip(), nullptr);
    EXPECT_DOUBLE_EQ(source().time(), 0.0);
}

TEST_F(AudioSourceTest, LoopingWrapsAroundAtTheSourcesPitchAndGameTimeScaleDoesNotMatter) {
    source().SetClip(SilentClip("loop", 1.0));
    source().SetLoop(true);
    source().Play();
    scene().time().timeScale = 0;  // the pause screen stops game time, not the music
    RunSeconds(1.5);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_NEAR(source().time(), 0.5, 1e-4);

    source().SetPitch(2);  // from here on, twice as fast: 0.5 + 2 * 0.2
    RunSeconds(0.2);
    EXPECT_NEAR(source().time(), 0.9, 1e-4);
    // Another 0.1 s at double speed adds 0.2: 0.9 + 0.2 = 1.1, which wraps to 0.1.
    RunSeconds(0.1);
    EXPECT_NEAR(source().time(), 0.1, 1e-4);
}

TEST_F(AudioSourceTest, TurningLoopingOffLetsTheCurrentRoundFinish) {
    source().SetClip(SilentClip("loop", 1.0));
    source().SetLoop(true);
    source().Play();
    RunSeconds(2.5);
    // At 2.5 s the source is halfway through its third round. The end is that of the current
    // round, not of a total of 1 s: 0.4 s later it is at 0.9 and still playing, and 0.2 s after
    // that it has passed the end.
    source().SetLoop(false);
    RunSeconds(0.4);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_NEAR(source().time(), 0.9, 1e-4);
    RunSeconds(0.2);
    EXPECT_FALSE(source().isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwnWhileThePlayedClipGoesOn) {
    auto shortClip = SilentClip("short", 0.2), longClip = SilentClip("long", 1.0);
    source().SetClip(SilentClip("music", 5.0));
    source().Play();
    source().PlayOneShot(shortClip);
    source().PlayOneShot(longClip);
    // The list is in starting order and holds raw pointers, which stay valid because the test
    // keeps both clips.
    EXPECT_EQ(source().oneShotClips(), (std::vector<const AudioClip*>{shortClip.get(), longClip.get()}));

    RunSeconds(0.3);
    EXPECT_EQ(source().oneShotClips(), std::vector<const AudioClip*>{longClip.get()});
    RunSeconds(0.8);
    EXPECT_EQ(source().oneShotsPlaying(), 0);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(source().startCount(), 1) << "one-shots are not starts of the played clip";

    source().PlayOneShot(shortClip);
    // Stop ends the one-shots along with the played clip.
    source().Stop();
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(source().oneShotsPlaying(), 0);
}

TEST_F(AudioSourceTest, WithEveryVoiceBusyTheOldestOneShotMakesRoom) {
    std::vector<AudioClipPtr> clips;
    // Two clips more than there are voices, so the first two started are the ones expected to be
    // gone. The vector keeps all the clips alive for the pointer comparison.
    for (int i = 0; i < AudioSource::kOneShotVoices + 2; ++i) {
        clips.push_back(SilentClip("effect" + std::to_string(i), 2.0));
        source().PlayOneShot(clips.back());
        Step();
    }
    std::vector<const AudioClip*> newest;
    for (size_t i = 2; i < clips.size(); ++i) newest.push_back(clips[i].get());
    EXPECT_EQ(source().oneShotClips(), newest);
}

// Covers no clip set, a null one-shot and clips of zero frames. None counts as a start, so
// startCount stays 0.
TEST_F(AudioSourceTest, MissingAndEmptyClipsPlayNothing) {
    source().Play();
    source().PlayOneShot(nullptr);
    source().PlayOneShot(SilentClip("nothing", 0));
    source().SetClip(SilentClip("nothing", 0));
    source().Play();
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(source().startCount(), 0);
    EXPECT_EQ(source().oneShotsPlaying(), 0);
}

TEST_F(AudioSourceTest, AMutedSourceGoesOnPlayingUnheard) {
    source().SetClip(SilentClip("tune", 1.0));
    source().Play();
    source().SetMute(true);
    RunSeconds(0.5);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_NEAR(source().time(), 0.5, 1e-4);
    RunSeconds(0.6);
    EXPECT_FALSE(source().isPlaying());
}

TEST_F(AudioSourceTest, WithoutADeviceNothingIsHandedToASoundCard) {
    auto& device = scene().AddSystem<AudioDevice>(AudioDevice::Output::None);
    EXPECT_FALSE(device.IsOpen());
    // Voice 0 means that no voice was given. The source still keeps its own account, so it reports
    // playing with an empty list of device voices.
    EXPECT_EQ(device.CreateVoice(), 0u);
    source().SetClip(SilentClip("tune", 1.0));
    source().Play();
    source().PlayOneShot(SilentClip("effect", 1.0));
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(source().oneShotsPlaying(), 1);
    EXPECT_TRUE(source().deviceVoices().empty());
}

// ---------------------------------------------------------------- with a sound card

class AudioSourceOnDevice : public AudioSourceTest {
protected:
    // The source already exists when the device is added, since it is made with the fixture's
    // members. The skip returns before the base SetUp, and GoogleTest then leaves out the test
    // body.
    void SetUp() override {
        device_ = audio_test::AddNullDevice(scene());
        if (!device_) GTEST_SKIP() << "OpenAL could not open its null backend here";
        AudioSourceTest::SetUp();
    }
    // Asks the device afresh on each call, in the order of deviceVoices: the played clip first,
    // then the one-shots as they were started.
    std::vector<AudioDevice::VoiceState> States() {
        std::vector<AudioDevice::VoiceState> out;
        for (AudioDevice::Voice v : source().deviceVoices()) out.push_back(device_->QueryVoice(v));
        return out;
    }
    AudioDevice* device_ = nullptr;
};

TEST_F(AudioSourceOnDevice, TheSoundCardPlaysWhatTheSourceSaysWithItsSettings) {
    auto music = SilentClip("music", 30.0), effect = SilentClip("effect", 0.5);
    source().SetClip(music);
    source().SetLoop(true);
    source().Play();
    source().PlayOneShot(effect);
    // The same clip again gets a voice of its own, which makes three voices with the music.
    source().PlayOneShot(effect);
    source().SetVolume(0.5f);
    Step();
    auto states = States();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(states[0].looping);
    EXPECT_EQ(states[0].clipId, music->id());
    for (auto& s : states) {
        EXPECT_TRUE(s.playing);
        EXPECT_FLOAT_EQ(s.gain, 0.5f);
    }
    EXPECT_EQ(states[1].clipId, effect->id());
    EXPECT_FALSE(states[1].looping);

    source().SetMute(true);
    source().SetPitch(2);
    // No step is run after the setters, so mute and pitch have to reach the voices at once.
    for (auto& s : States()) {
        EXPECT_FLOAT_EQ(s.gain, 0.0f);
        EXPECT_FLOAT_EQ(s.pitch, 2.0f);
    }
    source().SetMute(false);
    // Unmuting brings back the 0.5 set earlier, so muting must not overwrite the stored volume.
    EXPECT_FLOAT_EQ(States()[0].gain, 0.5f);
}

TEST_F(AudioSourceOnDevice, VoicesThatEndAreStoppedOnTheCardAndADestroyedSourceGivesItsVoicesBack) {
    source().SetClip(SilentClip("music", 30.0));
    source().Play();
    source().PlayOneShot(SilentClip("effect", 0.2));
    // The handles are copied while both sounds play, so the voices can still be queried after the
    // effect has ended and after the source is gone.
    auto voices = source().deviceVoices();
    ASSERT_EQ(voices.size(), 2u);
    // The virtual clock runs far ahead of the card's real time, so the card's copy would still be
    // sounding; the source stops it when its own account says the effect is over.
    RunSeconds(0.3);
    EXPECT_FALSE(device_->QueryVoice(voices[1]).playing);
    EXPECT_TRUE(device_->QueryVoice(voices[0]).playing);

    device_->Pause();
    EXPECT_TRUE(device_->IsPaused());
    device_->Resume();
    EXPECT_TRUE(device_->QueryVoice(voices[0]).playing);

    scene().Destroy(source().gameObject());
    Step();
    EXPECT_EQ(device_->QueryVoice(voices[0]).clipId, 0u) << "the voice is no longer the device's";
}

// The music is decoded as it plays, a second and a half ahead: the card (the null backend plays in real
// time) would run out of it within two seconds if the frames did not feed it.
TEST_F(AudioSourceOnDevice, LongEncodedMusicIsStreamedAndFedFrameByFrame) {
    AudioClipPtr music = AudioClip::Named("bgm00_music");
    ASSERT_GT(music->length(), 60.0);
    source().SetClip(music);
    source().SetLoop(true);
    source().Play();
    Step();
    ASSERT_EQ(source().deviceVoices().size(), 1u);
    // Kept to show further down that the short clip reuses this voice.
    AudioDevice::Voice voice = source().deviceVoices()[0];
    AudioDevice::VoiceState state = device_->QueryVoice(voice);
    EXPECT_TRUE(state.streamed);
    EXPECT_TRUE(state.looping) << "the stream loops, as the source asked";
    EXPECT_EQ(state.clipId, music->id());
    // Step moves only the virtual clock, while the card uses up its buffers in real time, hence
    // the sleep: 75 * 33 ms is about 2.5 s, more than the second and a half decoded ahead.
    for (int frame = 0; frame < 75; ++frame) {  // 2.5 s of real time
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    EXPECT_TRUE(device_->QueryVoice(voice).playing) << "the stream ran dry";

    // The same voice then plays a short clip from one uploaded buffer, and the stream is gone.
    auto effect = SilentClip("effect", 0.5);
    source().SetClip(effect);
    source().SetLoop(false);
    source().Play();
    // Queried without a step in between, so the change from stream to single buffer has to be
    // complete when Play returns.
    state = device_->QueryVoice(voice);
    EXPECT_FALSE(state.streamed);
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(state.clipId, effect->id());
}

}  // namespace
}  // namespace platform

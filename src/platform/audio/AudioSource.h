#pragma once
// A component that plays clips: one main voice (Play/Stop, loopable: music) and a pool of one-shot
// voices (PlayOneShot: effects that overlap on the same source). The source keeps its own account of
// what is playing and where, on the unscaled clock (pausing game time does not stop sound), so its
// state reads the same with or without a sound card; when the scene has an open AudioDevice, the
// source drives real voices on it as well. Main thread only.
//
// Play position is counted from the unscaled time at the start of the frame in which the clip was
// started, times the pitch: in the frame of a Play the position reads 0, one frame later it reads the
// frame's unscaled time (times the pitch).

#include <array>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    static constexpr int kOneShotVoices = 8;  ///< effects that can overlap on one source

    AudioSource() = default;
    ~AudioSource() override;

    // --- settings ---
    /// The clip Play starts. Changing it does not stop what is playing.
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    const AudioClipPtr& clip() const { return clip_; }
    /// Whether the main voice starts over at the end of its clip (one-shots never loop).
    void SetLoop(bool loop);
    bool loop() const { return loop_; }
    /// Playback rate of every voice of the source, playing or not: 2 plays twice as fast, an octave up.
    /// [Limit: 0.01 .. 8; values outside are clamped]
    void SetPitch(float pitch);
    float pitch() const { return pitch_; }
    /// [Limit: 0 .. 1; values outside are clamped]
    void SetVolume(float volume);
    float volume() const { return volume_; }
    /// A muted source goes on playing (positions advance, voices end on time) without being heard.
    void SetMute(bool mute);
    bool mute() const { return mute_; }

    // --- playing ---
    /// Starts `clip()` on the main voice from its beginning, cutting off what the main voice played.
    /// One-shots go on. No clip or an empty clip: the main voice stops and nothing starts.
    void Play();
    /// Stops the main voice and every one-shot.
    void Stop();
    /// Plays `clip` once on a free one-shot voice, over whatever is playing. With all voices busy, the
    /// one started earliest is cut off and reused. A missing or empty clip is ignored.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);

    // --- state (the same with or without a device) ---
    /// The main voice is playing: started, not stopped, and looping or not yet at its clip's end.
    bool isPlaying() const;
    /// The main voice's clip while it plays, else nullptr.
    const AudioClip* playingClip() const;
    /// Seconds into the main voice's clip (wrapping when looping); 0 when not playing.
    double time() const;
    /// How many times Play has started a clip on this source.
    int startCount() const { return startCount_; }
    /// One-shot voices still sounding.
    int oneShotsPlaying() const;
    /// Clips of the one-shot voices still sounding, in the order they were started.
    std::vector<const AudioClip*> oneShotClips() const;
    /// The device voices of the main voice and of the one-shots still sounding (for checking what the
    /// sound card was told); empty without an open device.
    std::vector<AudioDevice::Voice> deviceVoices() const;

    /// Lets one-shots that have ended go, and stops their device voices.
    void Update() override;
    void OnDestroy() override;

private:
    struct Voice {
        AudioClipPtr clip;
        double startedAt = 0;  ///< unscaled time at which the voice was at `offset`
        double offset = 0;     ///< seconds of the clip already played at `startedAt`
        float volumeScale = 1;
        long order = 0;  ///< start sequence, to find the oldest one-shot
        bool active = false;
        AudioDevice::Voice device = 0;
    };

    double Now() const;
    double PositionOf(const Voice& v) const;
    bool Sounding(const Voice& v, bool looping) const;
    void StartVoice(Voice& v, AudioClipPtr clip, float volumeScale, bool looping);
    void Silence(Voice& v);
    Voice& FreeOneShot();
    AudioDevice::VoiceSettings SettingsOf(const Voice& v, bool looping) const;
    void PushSettings();
    void ReleaseDeviceVoices();
    AudioDevice* Device() const;

    AudioClipPtr clip_;
    bool loop_ = false;
    float pitch_ = 1;
    float volume_ = 1;
    bool mute_ = false;
    int startCount_ = 0;
    long nextOrder_ = 0;
    Voice main_;
    std::array<Voice, kOneShotVoices> oneShots_{};
};

}  // namespace platform

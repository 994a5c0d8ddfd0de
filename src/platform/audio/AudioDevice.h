#pragma once
// The sound output of a run, added to the scene as a system by the app. It opens the default output
// device through OpenAL Soft; when there is none (a build machine, a container) or the run is headless,
// it logs one line and stays silent, and everything built on it keeps working: sources keep their own
// state (see AudioSource) and only the sound is missing.
//
// The device owns every OpenAL object it hands out (voices and uploaded clips) and frees them when it
// closes. It is a scene system, so it outlives the scene's components, which give their voices back as
// they are destroyed. OpenAL has one current context per process, so a process has one open device at
// a time. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/System.h"

namespace platform {

class AudioClip;

class AudioDevice : public System {
public:
    enum class Output {
        None,     ///< never touch the sound system (headless runs)
        Default,  ///< the system's default output device
    };
    /// One voice: a playing copy of a clip on the sound card. 0 means "none".
    using Voice = unsigned;
    struct VoiceSettings {
        bool loop = false;
        float pitch = 1;  ///< playback rate. [Limit: > 0]
        float gain = 1;   ///< 0 silent .. 1 full. [Limit: >= 0]
    };
    /// What the sound card reports for a voice; all defaults for voice 0 or a silent device.
    struct VoiceState {
        bool playing = false;
        bool looping = false;
        float pitch = 1;
        float gain = 1;
        std::uint64_t clipId = 0;  ///< AudioClip::id() of the clip last started, 0 if none
        bool streamed = false;     ///< the clip is decoded as it plays, a few buffers ahead
    };

    explicit AudioDevice(Output output);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when a device is open and sound is heard.
    bool IsOpen() const;
    /// The open device's name; empty when silent.
    const std::string& deviceName() const { return deviceName_; }

    /// Halts all output while the window is minimised or the app is in the background, and carries on
    /// where it was on Resume. Uses ALC_SOFT_pause_device; without that extension the sound keeps
    /// playing (nothing else pauses a whole device). Calls pair up; a repeated call does nothing.
    void Pause();
    void Resume();
    bool IsPaused() const { return paused_; }

    // --- voices, for AudioSource ---
    /// A new voice, or 0 when silent or when the sound card has no more sources.
    Voice CreateVoice();
    void DestroyVoice(Voice voice);
    /// Plays `clip` from its start on the voice (uploading the clip the first time). An encoded clip
    /// longer than a few seconds (music) is streamed instead: decoded a fraction of a second at a time,
    /// as the card plays it, from Draw. An empty clip or voice 0 is ignored.
    void StartVoice(Voice voice, const AudioClip& clip, const VoiceSettings& settings);
    /// Applies new settings to a voice, playing or not.
    void SetVoice(Voice voice, const VoiceSettings& settings);
    void StopVoice(Voice voice);
    VoiceState QueryVoice(Voice voice) const;

    /// The frame's last phase: refills the streamed voices' buffers that the card has played (under a
    /// millisecond a frame), and starts again a stream that ran dry while no frames came.
    void Draw() override;

private:
    struct Backend;
    struct Stream;
    void Open();
    void Close();
    void StartStream(Voice voice, const AudioClip& clip, const VoiceSettings& settings);
    bool Refill(Stream& stream, unsigned buffer);
    bool Queue(Voice voice, Stream& stream);
    void DropStream(Voice voice);

    std::unique_ptr<Backend> al_;
    std::string deviceName_;
    bool paused_ = false;
};

}  // namespace platform

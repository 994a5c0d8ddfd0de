/*
 * Plays clips through OpenAL and keeps track of the sources and buffers it creates. A voice is an
 * OpenAL source number: CreateVoice records it, StartVoice attaches the clip's buffer and plays,
 * and DestroyVoice forgets it. Buffers are made on a clip's first start and kept until Close, so
 * later starts upload nothing. The voice calls check for an open context and a known voice first,
 * which makes them do nothing on a silent device.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unordered_map>
#include <unordered_set>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

namespace platform {

// All fields are empty or null while the device is closed, and Close returns to that state by
// assigning a fresh Backend. pause and resume also stay null when the extension is absent.
struct AudioDevice::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
    std::unordered_set<ALuint> sources;
    // Keyed by id rather than address, since a new clip could reuse a freed clip's address and
    // would then play the wrong samples.
    std::unordered_map<std::uint64_t, ALuint> buffers;  // AudioClip::id() -> uploaded copy
    std::unordered_map<ALuint, std::uint64_t> started;  // source -> clip id last started on it
};

namespace {

ALenum FormatOf(const AudioClip& clip) {
    if (clip.channels() == 2) return clip.bitsPerSample() == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    return clip.bitsPerSample() == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

}  // namespace

AudioDevice::AudioDevice(Output output) : al_(std::make_unique<Backend>()) {
    if (output == Output::None) {
        Log::Info("audio: no output device in this run; sound is off");
        return;
    }
    Open();
}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::IsOpen() const { return al_->context != nullptr; }

void AudioDevice::Open() {
    al_->device = alcOpenDevice(nullptr);
    if (al_->device) al_->context = alcCreateContext(al_->device, nullptr);
    // A context that exists but cannot be made current also counts as failure; Close then destroys
    // it, so IsOpen reports false.
    if (!al_->context || !alcMakeContextCurrent(al_->context)) {
        Log::Warn("audio: no audio device could be opened; the game runs silent");
        Close();
        return;
    }
    // Extension functions are not linked directly, so their addresses are asked for at run time.
    if (alcIsExtensionPresent(al_->device, "ALC_SOFT_pause_device")) {
        al_->pause =
            reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(al_->device, "alcDevicePauseSOFT"));
        al_->resume =
            reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(al_->device, "alcDeviceResumeSOFT"));
    }
    const ALCchar* name = alcGetString(al_->device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    Log::Info("audio: playing on '{}'", deviceName_);
}

void AudioDevice::Close() {
    // Sources hold buffers, so they go first; the context before its device.
    if (al_->context) {
        for (ALuint s : al_->sources) alDeleteSources(1, &s);
        for (auto& [id, b] : al_->buffers) alDeleteBuffers(1, &b);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(al_->context);
    }
    if (al_->device) alcCloseDevice(al_->device);
    *al_ = Backend{};
    deviceName_.clear();
}

void AudioDevice::Pause() {
    if (paused_) return;
    // The flag is set even when nothing can be paused, so IsPaused follows the calls and not the
    // hardware.
    paused_ = true;
    if (al_->pause) al_->pause(al_->device);
}

void AudioDevice::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (al_->resume) al_->resume(al_->device);
}

AudioDevice::Voice AudioDevice::CreateVoice() {
    if (!IsOpen()) return 0;
    // Clears any error left by earlier calls, so the check below speaks only for alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) return 0;
    // Game sounds are not placed in the world: heard at the listener, at full level.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // With a relative source, position zero is the listener's own place, wherever the listener is.
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    al_->sources.insert(source);
    return source;
}

void AudioDevice::DestroyVoice(Voice voice) {
    // The erase is also the ownership test: a voice that is 0, unknown or already destroyed
    // removes nothing and ends here.
    if (!IsOpen() || al_->sources.erase(voice) == 0) return;
    alDeleteSources(1, &voice);
    // OpenAL may hand the same number out again, and a new voice must not report the old clip.
    al_->started.erase(voice);
}

void AudioDevice::StartVoice(Voice voice, const AudioClip& clip, const VoiceSettings& settings) {
    if (!IsOpen() || !al_->sources.count(voice) || clip.empty()) return;
    // The entry is inserted with buffer 0 first and filled in below. If the upload fails it is
    // removed again, so the next start retries instead of finding a dead buffer.
    auto [it, isNew] = al_->buffers.try_emplace(clip.id(), 0);
    if (isNew) {
        alGetError();
        alGenBuffers(1, &it->second);
        alBufferData(it->second, FormatOf(clip), clip.data().data(), static_cast<ALsizei>(clip.data().size()),
                     clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Warn("audio: clip '{}' could not be handed to the sound card", clip.name());
            alDeleteBuffers(1, &it->second);
            al_->buffers.erase(it);
            return;
        }
    }
    // OpenAL refuses to change the buffer of a playing source, so the voice is stopped first.
    // Settings go in before play, so the first samples are already heard at the right gain and
    // pitch.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(it->second));
    SetVoice(voice, settings);
    alSourcePlay(voice);
    al_->started[voice] = clip.id();
}

void AudioDevice::SetVoice(Voice voice, const VoiceSettings& settings) {
    if (!IsOpen() || !al_->sources.count(voice)) return;
    alSourcei(voice, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice, AL_PITCH, settings.pitch);
    alSourcef(voice, AL_GAIN, settings.gain);
}

void AudioDevice::StopVoice(Voice voice) {
    if (!IsOpen() || !al_->sources.count(voice)) return;
    alSourceStop(voice);
}

AudioDevice::VoiceState AudioDevice::QueryVoice(Voice voice) const {
    VoiceState state;
    // Returns the defaults: not playing, clip id 0.
    if (!IsOpen() || !al_->sources.count(voice)) return state;
    ALint sourceState = 0, looping = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &sourceState);
    alGetSourcei(voice, AL_LOOPING, &looping);
    alGetSourcef(voice, AL_PITCH, &state.pitch);
    alGetSourcef(voice, AL_GAIN, &state.gain);
    // A paused device keeps its sources in the playing state; they carry on when it resumes.
    state.playing = sourceState == AL_PLAYING;
    state.looping = looping == AL_TRUE;
    // The entry outlives the playing, so a stopped or finished voice still names its last clip.
    if (auto it = al_->started.find(voice); it != al_->started.end()) state.clipId = it->second;
    return state;
}

}  // namespace platform

#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/log/Log.h"

namespace platform {

// A long encoded clip playing on one voice: a few buffers in the voice's queue, each refilled from the
// decoder once the card has played it. The voice itself never loops; the decoder wraps round instead.
struct AudioDevice::Stream {
    static constexpr int kBuffers = 4;
    static constexpr int kFrames = 16384;  // per buffer: 0.37 s at 44.1 kHz, 1.5 s queued ahead

    explicit Stream(const AudioClip& clip) : decoder(clip.vorbis()), format(clip.channels()) {}

    VorbisDecoder decoder;
    int format;  // channels
    std::array<ALuint, kBuffers> buffers{};
    std::vector<std::int16_t> scratch;
    std::vector<ALuint> queued;  // refilled, waiting to be queued
    bool loop = false;
    bool ended = false;  // the decoder has given its last samples
};

struct AudioDevice::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
    std::unordered_set<ALuint> sources;
    std::unordered_map<std::uint64_t, ALuint> buffers;            // AudioClip::id() -> uploaded copy
    std::unordered_map<ALuint, std::uint64_t> started;            // source -> clip id last started on it
    std::unordered_map<ALuint, std::unique_ptr<Stream>> streams;  // source -> what it streams
};

namespace {

ALenum FormatOf(const AudioClip& clip) {
    if (clip.channels() == 2) return clip.bitsPerSample() == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    return clip.bitsPerSample() == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

// Clips longer than this that have encoded bytes are streamed: decoding a whole piece of music at once
// would stall the frame it starts in (most of all in the browser) and hold megabytes of samples.
constexpr double kStreamLongerThan = 8;

bool Streams(const AudioClip& clip) { return clip.vorbis() && clip.length() > kStreamLongerThan; }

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
        for (auto& [source, stream] : al_->streams) alDeleteBuffers(Stream::kBuffers, stream->buffers.data());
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
    if (!IsOpen() || al_->sources.erase(voice) == 0) return;
    alSourceStop(voice);
    DropStream(voice);
    alDeleteSources(1, &voice);
    al_->started.erase(voice);
}

void AudioDevice::StartVoice(Voice voice, const AudioClip& clip, const VoiceSettings& settings) {
    if (!IsOpen() || !al_->sources.count(voice) || clip.empty()) return;
    alSourceStop(voice);
    DropStream(voice);
    if (Streams(clip)) return StartStream(voice, clip, settings);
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
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(it->second));
    SetVoice(voice, settings);
    alSourcePlay(voice);
    al_->started[voice] = clip.id();
}

void AudioDevice::SetVoice(Voice voice, const VoiceSettings& settings) {
    if (!IsOpen() || !al_->sources.count(voice)) return;
    auto stream = al_->streams.find(voice);
    if (stream != al_->streams.end()) stream->second->loop = settings.loop;
    // A looping queue would play its few buffers over and over: a stream loops in its decoder.
    alSourcei(voice, AL_LOOPING, settings.loop && stream == al_->streams.end() ? AL_TRUE : AL_FALSE);
    alSourcef(voice, AL_PITCH, settings.pitch);
    alSourcef(voice, AL_GAIN, settings.gain);
}

void AudioDevice::StopVoice(Voice voice) {
    if (!IsOpen() || !al_->sources.count(voice)) return;
    alSourceStop(voice);
    DropStream(voice);
}

// ---------------------------------------------------------------- streams

void AudioDevice::StartStream(Voice voice, const AudioClip& clip, const VoiceSettings& settings) {
    auto stream = std::make_unique<Stream>(clip);
    alGetError();
    alGenBuffers(Stream::kBuffers, stream->buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        Log::Warn("audio: clip '{}' could not be handed to the sound card", clip.name());
        return;
    }
    Stream& s = *al_->streams.emplace(voice, std::move(stream)).first->second;
    SetVoice(voice, settings);
    for (ALuint buffer : s.buffers)
        if (!Refill(s, buffer)) break;
    if (!Queue(voice, s)) return;
    alSourcePlay(voice);
    al_->started[voice] = clip.id();
}

bool AudioDevice::Refill(Stream& s, unsigned buffer) {
    if (s.ended) return false;
    s.scratch.resize(static_cast<std::size_t>(Stream::kFrames) * static_cast<std::size_t>(s.format));
    int frames = s.decoder.Read(s.scratch.data(), Stream::kFrames, s.loop);
    if (frames < Stream::kFrames) s.ended = true;
    if (frames == 0) return false;
    alBufferData(buffer, s.format == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.scratch.data(),
                 frames * s.format * 2, s.decoder.frequency());
    s.queued.push_back(buffer);
    return true;
}

bool AudioDevice::Queue(Voice voice, Stream& s) {
    if (s.queued.empty()) return false;
    alSourceQueueBuffers(voice, static_cast<ALsizei>(s.queued.size()), s.queued.data());
    s.queued.clear();
    return true;
}

void AudioDevice::DropStream(Voice voice) {
    auto it = al_->streams.find(voice);
    if (it == al_->streams.end()) return;
    alSourcei(voice, AL_BUFFER, 0);  // a stopped source lets go of its whole queue
    alDeleteBuffers(Stream::kBuffers, it->second->buffers.data());
    al_->streams.erase(it);
}

// Once a frame: the buffers the card has finished are decoded into again and queued behind the rest.
void AudioDevice::Draw() {
    if (!IsOpen() || paused_) return;
    for (auto& [voice, stream] : al_->streams) {
        Stream& s = *stream;
        ALint processed = 0;
        alGetSourcei(voice, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(voice, 1, &buffer);
            if (!Refill(s, buffer)) break;
        }
        bool more = Queue(voice, s);
        // Frames that came too late (a page in the background gets none) let the queue run dry, and a
        // dry source stops: what was queued again starts it.
        ALint state = 0;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        if (more && state == AL_STOPPED) alSourcePlay(voice);
    }
}

AudioDevice::VoiceState AudioDevice::QueryVoice(Voice voice) const {
    VoiceState state;
    if (!IsOpen() || !al_->sources.count(voice)) return state;
    ALint sourceState = 0, looping = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &sourceState);
    alGetSourcei(voice, AL_LOOPING, &looping);
    alGetSourcef(voice, AL_PITCH, &state.pitch);
    alGetSourcef(voice, AL_GAIN, &state.gain);
    // A paused device keeps its sources in the playing state; they carry on when it resumes.
    state.playing = sourceState == AL_PLAYING;
    state.looping = looping == AL_TRUE;
    if (auto stream = al_->streams.find(voice); stream != al_->streams.end()) {
        state.looping = stream->second->loop;
        state.streamed = true;
    }
    if (auto it = al_->started.find(voice); it != al_->started.end()) state.clipId = it->second;
    return state;
}

}  // namespace platform

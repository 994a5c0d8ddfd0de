/*
 * Plays one main clip and several overlapping one-shots, and works out from the scene clock what
 * is sounding. Each voice stores an offset and a start time; PositionOf derives the clip position
 * from them and Sounding compares it with the clip's length. The device is only told what to do
 * and never asked, so the answers are the same with no sound output. StartVoice and Silence change
 * both the clock state and the device voice, while PushSettings carries later changes of loop,
 * pitch, volume and mute to the active voices.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace platform {

AudioSource::~AudioSource() { ReleaseDeviceVoices(); }

void AudioSource::OnDestroy() { ReleaseDeviceVoices(); }

// ---------------------------------------------------------------- settings

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    // Turning looping off lets the current round finish, as the sound card does: count from where the
    // round is now.
    if (loop_ && Sounding(main_, true)) {
        // A 3 s clip looped to position 7.5 is 1.5 s into its round, so at pitch 1 it ends 1.5 s
        // from now. Without this, 7.5 would be past the length and the clip would count as ended
        // at once.
        main_.offset = std::fmod(PositionOf(main_), main_.clip->length());
        main_.startedAt = Now();
    }
    loop_ = loop;
    PushSettings();
}

void AudioSource::SetPitch(float pitch) {
    // The lower bound keeps the rate above 0, as the device requires.
    pitch = std::clamp(pitch, 0.01f, 8.0f);
    // Positions so far were played at the old rate; from now on they grow at the new one.
    auto rebase = [this, now = Now()](Voice& v) {
        // The offset is taken before startedAt moves and before pitch_ changes, since PositionOf
        // reads both. At pitch 1 for 2 s the offset becomes 2; one second later at pitch 2 the
        // position is 2 + 1 * 2 = 4.
        v.offset = PositionOf(v);
        v.startedAt = now;
    };
    rebase(main_);
    for (Voice& v : oneShots_) rebase(v);
    pitch_ = pitch;
    PushSettings();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushSettings();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushSettings();
}

// ---------------------------------------------------------------- playing

void AudioSource::Play() {
    if (!clip_ || clip_->empty()) {
        Silence(main_);
        return;
    }
    StartVoice(main_, clip_, 1, loop_);
    // Counts real starts only; a missing or empty clip returns above.
    ++startCount_;
}

void AudioSource::Stop() {
    Silence(main_);
    for (Voice& v : oneShots_) Silence(v);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || clip->empty()) return;
    StartVoice(FreeOneShot(), clip, std::max(volumeScale, 0.0f), false);
}

void AudioSource::Update() {
    // The state queries already see an ended voice as silent; this step stops its device voice and
    // lets go of the clip.
    if (main_.active && !Sounding(main_, loop_)) Silence(main_);
    for (Voice& v : oneShots_)
        if (v.active && !Sounding(v, false)) Silence(v);
}

// ---------------------------------------------------------------- state

bool AudioSource::isPlaying() const { return Sounding(main_, loop_); }

const AudioClip* AudioSource::playingClip() const { return isPlaying() ? main_.clip.get() : nullptr; }

double AudioSource::time() const {
    if (!isPlaying()) return 0;
    double position = PositionOf(main_);
    return loop_ ? std::fmod(position, main_.clip->length()) : position;
}

int AudioSource::oneShotsPlaying() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                          [&](const Voice& v) { return Sounding(v, false); }));
}

std::vector<const AudioClip*> AudioSource::oneShotClips() const {
    std::vector<const Voice*> sounding;
    for (const Voice& v : oneShots_)
        if (Sounding(v, false)) sounding.push_back(&v);
    // Slots are reused as they fall free, so their place in the array says nothing about age; the
    // start order does.
    std::sort(sounding.begin(), sounding.end(),
              [](const Voice* a, const Voice* b) { return a->order < b->order; });
    std::vector<const AudioClip*> clips;
    for (const Voice* v : sounding) clips.push_back(v->clip.get());
    return clips;
}

std::vector<AudioDevice::Voice> AudioSource::deviceVoices() const {
    std::vector<AudioDevice::Voice> out;
    if (main_.device && isPlaying()) out.push_back(main_.device);
    for (const Voice& v : oneShots_)
        if (v.device && Sounding(v, false)) out.push_back(v.device);
    return out;
}

// ---------------------------------------------------------------- voices

double AudioSource::Now() const { return scene().time().unscaledTime; }

// Seconds into the clip, not wrapped for loops: callers that need the place within a round apply
// fmod themselves.
double AudioSource::PositionOf(const Voice& v) const {
    return v.active ? v.offset + (Now() - v.startedAt) * pitch_ : 0.0;
}

bool AudioSource::Sounding(const Voice& v, bool looping) const {
    // active must be tested first, because an inactive voice has no clip to ask for its length.
    return v.active && (looping || PositionOf(v) < v.clip->length());
}

void AudioSource::StartVoice(Voice& v, AudioClipPtr clip, float volumeScale, bool looping) {
    // A reused voice is set up from scratch; only its device voice is kept.
    AudioDevice::Voice device = v.device;
    v = Voice{};
    v.clip = std::move(clip);
    v.startedAt = Now();
    v.volumeScale = volumeScale;
    v.order = nextOrder_++;
    v.active = true;
    v.device = device;
    if (AudioDevice* d = Device()) {
        // A device voice is created on first need and then kept across plays. If none can be had
        // it stays 0, the device ignores the start, and the clock still treats the clip as
        // playing.
        if (!v.device) v.device = d->CreateVoice();
        d->StartVoice(v.device, *v.clip, SettingsOf(v, looping));
    }
}

void AudioSource::Silence(Voice& v) {
    if (v.active && v.device)
        if (AudioDevice* d = Device()) d->StopVoice(v.device);
    // The device voice is left in place for the next start; only the clip reference is dropped.
    v.active = false;
    v.clip.reset();
}

AudioSource::Voice& AudioSource::FreeOneShot() {
    // An ended voice counts as free even before Update has silenced it.
    for (Voice& v : oneShots_)
        if (!Sounding(v, false)) return v;
    // With every slot sounding, the one started longest ago is cut short: among orders 7, 4 and 9,
    // the voice with 4.
    return *std::min_element(oneShots_.begin(), oneShots_.end(),
                             [](const Voice& a, const Voice& b) { return a.order < b.order; });
}

AudioDevice::VoiceSettings AudioSource::SettingsOf(const Voice& v, bool looping) const {
    // Volume 0.5 and scale 0.5 give gain 0.25. Mute only zeroes the gain, so positions run on and
    // unmuting rejoins the sound where it would have been.
    return {looping, pitch_, mute_ ? 0.0f : volume_ * v.volumeScale};
}

void AudioSource::PushSettings() {
    AudioDevice* d = Device();
    if (!d) return;
    if (main_.active) d->SetVoice(main_.device, SettingsOf(main_, loop_));
    for (Voice& v : oneShots_)
        if (v.active) d->SetVoice(v.device, SettingsOf(v, false));
}

void AudioSource::ReleaseDeviceVoices() {
    AudioDevice* d = Device();
    auto release = [&](Voice& v) {
        if (d && v.device) d->DestroyVoice(v.device);
        // Zeroing the number makes a second release harmless: the destructor runs this again after
        // OnDestroy.
        v.device = 0;
    };
    release(main_);
    for (Voice& v : oneShots_) release(v);
}

AudioDevice* AudioSource::Device() const {
    AudioDevice* d = scene().GetSystem<AudioDevice>();
    // A closed device counts as none, so callers need just one null check.
    return d && d->IsOpen() ? d : nullptr;
}

}  // namespace platform

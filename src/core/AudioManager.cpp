#include "core/AudioManager.h"

#include "platform/log/Log.h"

namespace game {

void AudioManager::PlayBGM(int i) {
    const platform::AudioClipPtr* clip = Pick(BGM, i, audioSourceBGM, "music");
    if (!clip) return;
    audioSourceBGM->SetLoop(true);
    audioSourceBGM->SetClip(*clip);
    audioSourceBGM->Play();
}

void AudioManager::SwitchBGM(int i) {
    const platform::AudioClipPtr* clip = Pick(BGM, i, audioSourceBGM, "music");
    if (!clip || audioSourceBGM->playingClip() == clip->get()) return;
    PlayBGM(i);
}

void AudioManager::PlaySFX(int i) {
    const platform::AudioClipPtr* clip = Pick(SFX, i, audioSourceSFX, "effect");
    if (!clip) return;
    audioSourceSFX->SetClip(*clip);
    audioSourceSFX->PlayOneShot(*clip);
}

// The scene is expected to configure every index the game plays; a gap there is a content fault, so
// it is logged and the sound skipped rather than taking the game down.
const platform::AudioClipPtr* AudioManager::Pick(const std::vector<platform::AudioClipPtr>& list, int i,
                                                 const platform::AudioSource* source, const char* what) {
    if (!source) {
        platform::Log::Error("AudioManager: no {} source is configured", what);
        return nullptr;
    }
    if (i < 0 || static_cast<size_t>(i) >= list.size()) {
        platform::Log::Error("AudioManager: {} {} is not configured (the list holds {})", what, i,
                             list.size());
        return nullptr;
    }
    return &list[static_cast<size_t>(i)];
}

void AudioManager::SetSoundOn(bool musicOn, bool effectsOn) {
    if (audioSourceBGM) audioSourceBGM->SetMute(!musicOn);
    if (audioSourceSFX) audioSourceSFX->SetMute(!effectsOn);
}

}  // namespace game

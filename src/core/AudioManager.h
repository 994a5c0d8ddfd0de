#pragma once
// The sound service: music and one-shot effects from two fixed clip lists, chosen by index (effects by
// their Sfx name). The lists and the two sources are set by the scene; this class never makes clips or
// sources. Which effect is played at which moment is the callers' business. Main thread.

#include <vector>

#include "core/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace game {

class AudioManager : public Singleton<AudioManager> {
public:
    /// The effects by name, in the order of SFX (the scene lists the clips in this order): callers say
    /// which sound they mean, never its number.
    enum Sfx : int {
        kClick,    ///< a button
        kPop,      ///< with kThud: a group placed on its seats
        kArrival,  ///< a stage starts, a train comes in
        kWhistle,  ///< a seated train leaves
        kPause,    ///< the game pauses
        kSoftTick,
        kThud,     ///< a group placed on its seats
        kFanfare,  ///< the result screen opens
        kOneStar,  ///< a one-star rating
        kSoftChime,
        kLocked,  ///< a locked stage is pressed
        kSoftBlip,
        kSoftRise,
        kTwoStars,    ///< a two-star rating
        kThreeStars,  ///< a three-star rating
        kBump,        ///< a walker bumps into someone
        kSfxCount
    };

    std::vector<platform::AudioClipPtr> SFX;  ///< effects by index, Sfx order
    static constexpr int kMusic = 0;          ///< the music heard everywhere but in rush hour
    static constexpr int kRushHourMusic = 1;  ///< the rush-hour stages' arrangement of the same tune

    std::vector<platform::AudioClipPtr> BGM;          ///< music by index: kMusic, kRushHourMusic
    platform::AudioSource* audioSourceBGM = nullptr;  ///< plays music; others change its mute
    platform::AudioSource* audioSourceSFX = nullptr;  ///< plays effects; others change its mute

    /// Plays music clip `i` in a loop from its beginning, cutting off the music that was playing.
    void PlayBGM(int i);
    /// Plays music clip `i` as PlayBGM does, unless it is the one already playing, which goes on.
    void SwitchBGM(int i);
    /// Plays effect clip `i` (an Sfx) once, over any effects still sounding on the same source.
    void PlaySFX(int i);
    /// Mutes or unmutes the music source, then the effect source (the player's sound settings).
    void SetSoundOn(bool musicOn, bool effectsOn);

private:
    static const platform::AudioClipPtr* Pick(const std::vector<platform::AudioClipPtr>& list, int i,
                                              const platform::AudioSource* source, const char* what);
};

}  // namespace game

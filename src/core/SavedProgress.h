#pragma once
// The one place where what the game remembers between runs is read and written: the stored keys, their
// names and what a read of each may give. Every stored number is read clamped to its meaning, so a
// damaged or hand-edited store can neither hang a loop, overflow a sum nor lock a stage. `stages` is the
// number of stages the game has (Json::StageCount, the stage list's length):
//   "LevelClear"        stages cleared in order          0..stages    (absent: 0)
//   "Level<n>"          best stars of stage n (1..stages) 0..kMaxStars (absent: 0)
//   "IsSound"           the menu's sound button          1 or 0       (absent: 1)
//   "Music", "Effects"  the settings' two sound switches 1 or 0       (absent: as "IsSound")
//   "Vibration"         the settings' vibration switch   1 or 0       (absent: 1)
// A null store reads as a fresh install and ignores writes. Main thread.

#include <string>

namespace platform {
class KeyValueStore;
}

namespace game {

class SavedProgress {
public:
    static constexpr int kMaxStars = 3;

    /// Stages cleared in order, also the 0-based index of the next stage to clear. [0..stages]
    static int LevelClear(const platform::KeyValueStore* store, int stages);
    static void SetLevelClear(platform::KeyValueStore* store, int value, int stages);

    /// The key of stage `stageNumber` (1-based): "Level" and the number in decimal.
    static std::string StarKey(int stageNumber);
    /// The best stars of stage `stageNumber` (1-based); 0 for a stage outside 1..stages. [0..kMaxStars]
    static int Stars(const platform::KeyValueStore* store, int stageNumber, int stages);
    static void SetStars(platform::KeyValueStore* store, int stageNumber, int stars, int stages);
    /// The stars of stages 1..count (count clamped to 0..stages). [0..stages * kMaxStars]
    static int StarsUpTo(const platform::KeyValueStore* store, int count, int stages);

    // Settings. The menu's sound button ("IsSound") is on while either sound switch is; switching it
    // sets both, and switching either sound switch sets it.
    static bool Sound(const platform::KeyValueStore* store);
    static bool Music(const platform::KeyValueStore* store);
    static bool Effects(const platform::KeyValueStore* store);
    static bool Vibration(const platform::KeyValueStore* store);
    static void SetSound(platform::KeyValueStore* store, bool on);
    static void SetMusic(platform::KeyValueStore* store, bool on);
    static void SetEffects(platform::KeyValueStore* store, bool on);
    static void SetVibration(platform::KeyValueStore* store, bool on);
};

}  // namespace game

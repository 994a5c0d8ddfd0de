/*
 * Getters and setters share three small helpers that take the store as a pointer, so a null store
 * is handled there and not in each method. Numbers are clamped both when read and when written,
 * and the bounds come from the caller's stage count on each call. The three sound keys depend on
 * one another, so their setters go through one joint write.
 */
#include "core/SavedProgress.h"

#include <algorithm>

#include "platform/store/KeyValueStore.h"

namespace game {

namespace {

int Read(const platform::KeyValueStore* store, const std::string& key, int absent) {
    return store ? store->GetInt(key, absent) : absent;
}

void Write(platform::KeyValueStore* store, const std::string& key, int value) {
    if (store) store->SetInt(key, value);
}

// Any nonzero number counts as on, so a stored 7 or -1 reads as true.
bool Switch(const platform::KeyValueStore* store, const std::string& key, bool absent) {
    return Read(store, key, absent ? 1 : 0) != 0;
}

// The three sound keys are one change: a kill between separate writes would leave "IsSound" saying on
// while both switches are off (or the reverse), undoing the tap at the next start.
void WriteSound(platform::KeyValueStore* store, bool music, bool effects) {
    if (store)
        store->SetInts(
            {{"Music", music ? 1 : 0}, {"Effects", effects ? 1 : 0}, {"IsSound", music || effects ? 1 : 0}});
}

}  // namespace

int SavedProgress::LevelClear(const platform::KeyValueStore* store, int stages) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed. With 30 stages a stored 45 reads as 30.
    return std::clamp(Read(store, "LevelClear", 0), 0, std::max(stages, 0));
}

void SavedProgress::SetLevelClear(platform::KeyValueStore* store, int value, int stages) {
    Write(store, "LevelClear", std::clamp(value, 0, std::max(stages, 0)));
}

std::string SavedProgress::StarKey(int stageNumber) { return "Level" + std::to_string(stageNumber); }

int SavedProgress::Stars(const platform::KeyValueStore* store, int stageNumber, int stages) {
    if (stageNumber < 1 || stageNumber > stages) return 0;
    return std::clamp(Read(store, StarKey(stageNumber), 0), 0, kMaxStars);
}

void SavedProgress::SetStars(platform::KeyValueStore* store, int stageNumber, int stars, int stages) {
    if (stageNumber < 1 || stageNumber > stages) return;
    // Replaces the stored value without comparing, so a caller that wants the best result kept
    // must check Stars first.
    Write(store, StarKey(stageNumber), std::clamp(stars, 0, kMaxStars));
}

int SavedProgress::StarsUpTo(const platform::KeyValueStore* store, int count, int stages) {
    int total = 0;
    for (int n = 1; n <= std::clamp(count, 0, std::max(stages, 0)); ++n) total += Stars(store, n, stages);
    return total;
}

bool SavedProgress::Sound(const platform::KeyValueStore* store) { return Switch(store, "IsSound", true); }
bool SavedProgress::Music(const platform::KeyValueStore* store) {
    return Switch(store, "Music", Sound(store));
}
bool SavedProgress::Effects(const platform::KeyValueStore* store) {
    return Switch(store, "Effects", Sound(store));
}
bool SavedProgress::Vibration(const platform::KeyValueStore* store) {
    return Switch(store, "Vibration", true);
}

void SavedProgress::SetSound(platform::KeyValueStore* store, bool on) { WriteSound(store, on, on); }

void SavedProgress::SetMusic(platform::KeyValueStore* store, bool on) {
    // Effects is read before the write and stored explicitly. With only "IsSound" = 0 stored,
    // switching music on writes 1, 0, 1; left absent, "Effects" would follow "IsSound" and turn on
    // too.
    WriteSound(store, on, Effects(store));
}

void SavedProgress::SetEffects(platform::KeyValueStore* store, bool on) {
    WriteSound(store, Music(store), on);
}

void SavedProgress::SetVibration(platform::KeyValueStore* store, bool on) {
    Write(store, "Vibration", on ? 1 : 0);
}

}  // namespace game

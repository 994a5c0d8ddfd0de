// The settings' sound keys through the real store file: a tap is one change, whenever the process dies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "core/SavedProgress.h"
#include "platform/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using game::SavedProgress;
using platform::KeyValueStore;

/// Taps the three sound switches at random, as fast as the store takes them, until killed.
[[noreturn]] void TapForever(const fs::path& file, unsigned seed, int ready) {
    // Each child opens the file as the previous kill left it, so the rounds build on one another.
    KeyValueStore store = KeyValueStore::Open(file);
    // The seed is the round's number, so the order of taps repeats from run to run, though the
    // moment of the kill does not.
    std::mt19937 random(seed);
    char byte = 1;
    // The byte goes out once the store is open, so the parent's delay is spent on taps. _exit
    // keeps the forked copy from running the test program's own exit handlers.
    if (write(ready, &byte, 1) != 1) _exit(1);
    for (;;) {
        const bool on = random() % 2 == 0;
        switch (random() % 3) {
            case 0:
                SavedProgress::SetMusic(&store, on);
                break;
            case 1:
                SavedProgress::SetEffects(&store, on);
                break;
            default:
                SavedProgress::SetSound(&store, on);
                break;
        }
    }
}

TEST(SavedProgressTest, AKillDuringSettingsTapsNeverLeavesTheSoundKeysDisagreeing) {
    // mkdtemp writes the final name over the X's in place, so the string must be mutable.
    std::string pattern = (fs::temp_directory_path() / "boarding-taps-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / KeyValueStore::kFileName;
    std::mt19937 random(11);

    constexpr int kKills = 60;
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        // The child never returns from this call, so only the parent goes on with the loop.
        if (child == 0) TapForever(file, static_cast<unsigned>(kill), ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(ready[1]);
        // Waits from 2 ms to just under 22 ms, so that the kills land at different points of the
        // writing.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can no longer write, and the file can be read.
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const KeyValueStore store = KeyValueStore::Open(file);
        ASSERT_TRUE(store.IsPersistent());
        if (!store.HasKey("IsSound")) continue;  // killed before its first tap was kept
        // The rule is that IsSound is on exactly when Music or Effects is: Music on with Effects
        // off needs IsSound on. In the message, -1 marks a missing key.
        EXPECT_EQ(SavedProgress::Sound(&store),
                  SavedProgress::Music(&store) || SavedProgress::Effects(&store))
            << "after kill " << kill << ": IsSound " << store.GetInt("IsSound", -1) << ", Music "
            << store.GetInt("Music", -1) << ", Effects " << store.GetInt("Effects", -1);
    }
    fs::remove_all(pattern);
}

}  // namespace

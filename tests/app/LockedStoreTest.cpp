// The whole game played while another program holds the progress store's write lock: nothing is lost
// once the lock is let go, and a run that ends still locked says on stderr what it could not keep.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/net/TestCertificate.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/WriteLock.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using store_testing::WriteLock;

struct GameRun {
    int exitCode = -1;
    std::string out, err;
};

/// Autoplays `stages` on the data folder; `onLine` sees each stdout line as it comes.
template <typename OnLine>
GameRun Autoplay(const fs::path& data, const std::string& stages, OnLine onLine) {
    const fs::path errFile = data / "stderr.txt";
    // Line-buffered, so each stage's line comes as the stage is cleared, not when the game ends.
    const std::string command = std::string("stdbuf -oL '") + BOARDING_BINARY +
                                "' --headless --autoplay --stages " + stages + " --seed 7 --data-dir '" +
                                data.string() + "' 2>'" + errFile.string() + "'";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) {
        run.out += buffer;
        onLine(std::string(buffer));
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    run.err = text.str();
    return run;
}

class LockedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A store of an earlier run: the file and its journal exist before the lock is taken.
        KeyValueStore::Open(file).SetInt("Tutorial", 1);
    }
    net_testing::TempFolder folder;
    fs::path data = folder.path() / "data";
    fs::path file = data / KeyValueStore::kFileName;
};

TEST_F(LockedStoreTest, ALockHeldThroughAStageLosesNothingOnceLetGo) {
    WriteLock lock(file);
    ASSERT_TRUE(lock.locked());
    int seenInPlay = -1;
    const GameRun run = Autoplay(data, "1-4", [&](const std::string& line) {
        if (line.rfind("stage 1: cleared", 0) == 0) {
            EXPECT_EQ(KeyValueStore::Open(file).GetInt("LevelClear", -1), -1)
                << "locked: nothing written yet";
            lock.Release();  // after the boot and a whole stage of play
        } else if (line.rfind("stage 3: cleared", 0) == 0) {
            seenInPlay = KeyValueStore::Open(file).GetInt("Level1", -1);
        }
    });
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    const KeyValueStore store = KeyValueStore::Open(file);
    EXPECT_GT(seenInPlay, 0) << "the first stage's stars reached the file while the game still ran";
    EXPECT_EQ(store.GetInt("LevelClear", 0), 4) << run.err;
    const std::regex stageLine(R"(stage (\d+): cleared, ([123]) stars)");
    int stages = 0;
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), stageLine), end; it != end; ++it, ++stages)
        EXPECT_EQ(store.GetInt("Level" + (*it)[1].str(), 0), std::stoi((*it)[2])) << (*it)[0];
    EXPECT_EQ(stages, 4);
    EXPECT_EQ(run.err.find("not saved"), std::string::npos) << run.err;
}

TEST_F(LockedStoreTest, ARunThatEndsStillLockedSaysWhatItCouldNotKeep) {
    WriteLock lock(file);
    ASSERT_TRUE(lock.locked());
    const GameRun run = Autoplay(data, "1-1", [](const std::string&) {});
    lock.Release();

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("not saved"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"LevelClear\" = 1"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"Level1\""), std::string::npos) << run.err;
    EXPECT_EQ(KeyValueStore::Open(file).GetInt("LevelClear", -1), -1);
}

}  // namespace

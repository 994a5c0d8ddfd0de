// The whole game played by the built-in player through the real pointer path, headless.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "app/AutoPlayer.h"
#include "content/SceneAssembly.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "screens/StageButton.h"
#include "screens/UIManager.h"
#include "screens/UIStageSelect.h"
#include "support/ShippedStages.h"
#include "support/StageSelectBoot.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string out;
};

RunResult Autoplay(const fs::path& data, const std::string& stages, const std::string& extra = "") {
    std::string command = std::string("'") + BOARDING_BINARY + "' --headless --autoplay " + extra +
                          " --stages " + stages + " --seed 7 --data-dir '" + data.string() + "' 2>/dev/null";
    RunResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class AutoplayTest : public ::testing::Test {
protected:
    fs::path data = fs::temp_directory_path() / ("boarding-autoplay-" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(data); }
    void TearDown() override { fs::remove_all(data); }
};

TEST_F(AutoplayTest, EveryStageIsClearedAndTheProgressIsStored) {
    const int stages = testing_support::ShippedStages();
    RunResult run = Autoplay(data, "1-" + std::to_string(stages));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::regex stageLine(R"(stage (\d+): cleared, ([123]) stars, (\d+) penalties, (\d+) s)");
    int cleared = 0;
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), stageLine), end; it != end; ++it) {
        ++cleared;
        EXPECT_EQ(std::stoi((*it)[1]), cleared) << "stages in order";
        // A player who plans every drop keeps the third star everywhere: no stage asks the impossible.
        EXPECT_EQ((*it)[2], "3") << (*it)[0];
    }
    EXPECT_EQ(cleared, stages) << run.out;
    EXPECT_NE(run.out.find("stage " + std::to_string(stages) + " train 3: departed"), std::string::npos);

    auto store = platform::KeyValueStore::Open(data / platform::KeyValueStore::kFileName);
    EXPECT_EQ(store.GetInt("LevelClear", 0), stages);
    int total = 0;
    for (int stage = 1; stage <= stages; ++stage) {
        int stars = store.GetInt("Level" + std::to_string(stage), 0);
        EXPECT_EQ(stars, 3) << "stage " << stage;
        total += stars;
    }

    // A second run on the same store: the stage select opens with every stage unlocked and that total.
    platform::Scene scene(7);
    scene.SetStore(&store);
    content::AssembleScene(scene, platform::SdkSettings{}, 7);
    ASSERT_TRUE(testing_support::BootToStageSelect(scene));
    game::UIManager& ui = *game::UIManager::Instance();
    ASSERT_NE(ui.uiStage, nullptr);
    EXPECT_EQ(ui.uiStage->starTotal, total);
    for (int k = 0; k < stages; ++k) {
        game::StageButton* button = ui.stageButton(k);
        ASSERT_NE(button, nullptr) << k;
        auto* clickable = button->GetComponent<platform::Button>();
        ASSERT_NE(clickable, nullptr) << k;
        EXPECT_TRUE(clickable->interactable) << "stage " << k + 1;
    }
}

// A returning player finds every page unlocked and the stage select wherever it was left: any range of
// stages plays on that store, on the first page or the last, and the stars stay as good as they were.
TEST_F(AutoplayTest, AnyRangeOfStagesPlaysOnAFullyPlayedStore) {
    const int stages = testing_support::ShippedStages();
    ASSERT_EQ(Autoplay(data, "1-" + std::to_string(stages)).exitCode, 0);
    const std::string lastTwo = std::to_string(stages - 1) + "-" + std::to_string(stages);
    for (const std::string& range : {std::string("11-12"), lastTwo, std::string("3-4"), std::string("12")}) {
        RunResult again = Autoplay(data, range);
        EXPECT_EQ(again.exitCode, 0) << range << "\n" << again.out;
        std::string last = range.substr(range.find('-') + 1);
        EXPECT_NE(again.out.find("stage " + last + ": cleared"), std::string::npos) << range << "\n"
                                                                                    << again.out;
    }
    auto store = platform::KeyValueStore::Open(data / platform::KeyValueStore::kFileName);
    EXPECT_EQ(store.GetInt("LevelClear", 0), stages);
    for (int stage = 1; stage <= stages; ++stage)
        EXPECT_GE(store.GetInt("Level" + std::to_string(stage), 0), 1);
}

TEST_F(AutoplayTest, ALockedStageIsNamedAndNothingIsStored) {
    RunResult run = Autoplay(data, "11-12");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.out.find("autoplay: stage 11 is locked"), std::string::npos) << run.out;
    ASSERT_EQ(Autoplay(data, "1").exitCode, 0);
    run = Autoplay(data, "3");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.out.find("autoplay: stage 3 is locked: clear stage 2 first"), std::string::npos) << run.out;
    EXPECT_EQ(
        platform::KeyValueStore::Open(data / platform::KeyValueStore::kFileName).GetInt("LevelClear", 0), 1);
}

// On a machine so slow that every frame takes ten seconds of real time (game time advances only by the
// frame cap), the player still waits for what it sees, counting frames: its waits never run out early.
TEST_F(AutoplayTest, TheBuiltInPlayerWaitsInFramesOnASlowMachine) {
    fs::create_directories(data);
    auto store = platform::KeyValueStore::Open(data / platform::KeyValueStore::kFileName);
    platform::Scene scene(7);
    scene.SetStore(&store);
    content::AssembleScene(scene, platform::SdkSettings{}, 7);
    auto& player = scene.CreateObject("AutoPlayer").AddComponent<app::AutoPlayer>();
    player.firstStage = 1;
    player.lastStage = 3;  // the third Next brings an interstitial, which must be waited out and closed
    std::string report;
    player.report = [&report](const std::string& line) { report += line + "\n"; };
    for (int frame = 0; frame < 20000 && !player.finished() && !player.failed(); ++frame) scene.Frame(10.0);
    EXPECT_TRUE(player.finished()) << report;
    EXPECT_FALSE(player.failed()) << report;
    EXPECT_NE(report.find("stage 3: cleared"), std::string::npos) << report;
    EXPECT_EQ(store.GetInt("LevelClear", 0), 3);
}

// The trace is what the browser test replays as touches: every point on the screen asked for, the
// seats of each train reported as it opens, and a stage's touches needing no pan of the view.
TEST_F(AutoplayTest, TheTracedRunReportsItsTouchesAndTheSeatsOnTheScreen) {
    RunResult run = Autoplay(data, "1", "--trace-pointer --size 720x1280");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_NE(run.out.find("stage 1: cleared"), std::string::npos) << run.out;
    std::regex point(R"(^(pointer (press|release)|seat \d+) (-?[\d.]+) (-?[\d.]+) (.*)$)");
    int presses = 0, releases = 0, seats = 0, takenSeats = 0;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("pointer pan"), std::string::npos) << line;
        std::smatch m;
        if (!std::regex_match(line, m, point)) continue;
        float x = std::stof(m[3].str()), y = std::stof(m[4].str());
        EXPECT_TRUE(x >= 0 && x <= 720 && y >= 0 && y <= 1280) << line;
        presses += m[2] == "press";
        releases += m[2] == "release";
        seats += line.starts_with("seat");
        takenSeats += line.ends_with(" taken");
    }
    EXPECT_GE(presses, 8) << run.out;  // Play, then at least two groups on each of three trains, then Next
    EXPECT_EQ(presses, releases) << run.out;
    EXPECT_EQ(seats, 3 * 30) << run.out;
    EXPECT_GT(takenSeats, 0) << run.out;
    EXPECT_LT(takenSeats, seats) << run.out;
    EXPECT_EQ(Autoplay(data, "1").out.find("pointer"), std::string::npos);  // untraced: no such lines
}

TEST_F(AutoplayTest, AReplayNeverLowersStoredStarsOrProgress) {
    ASSERT_EQ(Autoplay(data, "1-3").exitCode, 0);
    int before = platform::KeyValueStore::Open(data / platform::KeyValueStore::kFileName).GetInt("Level2", 0);
    RunResult again = Autoplay(data, "2");
    ASSERT_EQ(again.exitCode, 0) << again.out;
    auto store = platform::KeyValueStore::Open(data / platform::KeyValueStore::kFileName);
    EXPECT_EQ(store.GetInt("LevelClear", 0), 3);
    EXPECT_GE(store.GetInt("Level2", 0), before);
}

TEST_F(AutoplayTest, TheJoystickPlayerClearsTheFirstStagesWithTheArrowsAndTheStick) {
    RunResult run = Autoplay(data, "1-2", "--joystick");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("stage 1: cleared"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("stage 2: cleared"), std::string::npos) << run.out;
    EXPECT_EQ(
        platform::KeyValueStore::Open(data / platform::KeyValueStore::kFileName).GetInt("LevelClear", 0), 2);
}

}  // namespace

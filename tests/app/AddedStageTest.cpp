// A stage added to the stage files is a stage of the game: the stage select lays it out on a page of
// its own, the built-in player reaches and clears it through that page, and the command line asks for
// it by number. The stage count comes from the files alone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AutoPlayer.h"
#include "content/SceneAssembly.h"
#include "core/LevelManager.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/store/KeyValueStore.h"
#include "screens/PageDots.h"
#include "screens/ScrollSnapping.h"
#include "screens/UIManager.h"
#include "screens/UIStageSelect.h"
#include "stages/StageDataFiles.h"
#include "support/MoreStages.h"
#include "support/ShippedStages.h"
#include "support/StageSelectBoot.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ShippedStages;

class AddedStageTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    fs::path resources = folder.path() / "resources";
    fs::path data = folder.path() / "data";
    int stages = ShippedStages() + 1;

    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        testing_support::WriteStagesWithMore(resources, 1);
        fs::create_directories(data);
    }

    // Every shipped stage cleared, so the added one is the next to play.
    void StoreShippedStagesCleared(platform::KeyValueStore& store) const {
        store.SetInt("LevelClear", ShippedStages());
        for (int n = 1; n <= ShippedStages(); ++n) store.SetInt("Level" + std::to_string(n), 3);
    }
};

TEST_F(AddedStageTest, TheBuiltInPlayerClearsItThroughItsOwnPageOfTheStageSelect) {
    auto store = platform::KeyValueStore::InMemory();
    StoreShippedStagesCleared(store);
    platform::Scene scene(7);
    scene.SetStore(&store);
    scene.resources().SetRoot(resources);
    content::AssembleScene(scene, platform::SdkSettings{}, 7);
    ASSERT_EQ(game::LevelManager::StageCount(), stages);
    // The menu's Play would go straight into the next stage; the player goes by the stage select.
    ASSERT_TRUE(testing_support::BootToStageSelect(scene));
    game::UIManager& ui = *game::UIManager::Instance();

    auto& player = scene.CreateObject("AutoPlayer").AddComponent<app::AutoPlayer>();
    player.firstStage = player.lastStage = stages;
    std::string report;
    player.report = [&report](const std::string& line) { report += line + "\n"; };
    for (int frame = 0; frame < 60 * 30 * 4 && !player.finished() && !player.failed(); ++frame)
        scene.Frame(1.0 / 30);
    ASSERT_TRUE(player.finished()) << report;
    ASSERT_FALSE(player.failed()) << report;
    EXPECT_NE(report.find("stage " + std::to_string(stages) + ": cleared"), std::string::npos) << report;
    EXPECT_EQ(store.GetInt("LevelClear", 0), stages);
    EXPECT_GE(store.GetInt("Level" + std::to_string(stages), 0), 1);

    // The player's Next has brought the stage select back on the page it turned to: the third, one dot
    // per page, with the added stage's button among the stars it counts.
    ASSERT_EQ(ui.currentState(), game::UIManager::kStageSelect);
    ASSERT_EQ(ui.uiStage->stages.size(), static_cast<size_t>(stages));
    auto* pages = ui.stageSelect->GetComponentInChildren<game::ScrollSnapping>(true);
    auto* dots = ui.stageSelect->GetComponentInChildren<game::PageDots>(true);
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(pages->pages(), (stages + 9) / 10);
    EXPECT_EQ(pages->page(), (stages - 1) / 10) << "the added stage sits on a page of its own";
    EXPECT_EQ(dots->dots.size(), static_cast<size_t>(pages->pages()));
    EXPECT_EQ(ui.uiStage->starTotal, 3 * ShippedStages() + store.GetInt("Level" + std::to_string(stages), 0));
}

struct BinaryRun {
    int exitCode = -1;
    std::string out;
};

BinaryRun Boarding(const std::string& args) {
    const std::string command =
        std::string("'") + BOARDING_BINARY + "' --headless --seed 7 " + args + " 2>&1";
    BinaryRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST_F(AddedStageTest, AutoplayClearsItFromTheMenuAndRefusesAStageBeyondTheFiles) {
    {
        auto store = platform::KeyValueStore::Open(data / platform::KeyValueStore::kFileName);
        StoreShippedStagesCleared(store);
    }
    const std::string where = "--resources '" + resources.string() + "' --data-dir '" + data.string() + "' ";
    const std::string added = std::to_string(stages);

    BinaryRun run = Boarding(where + "--autoplay --stages " + added);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("stage " + added + ": cleared"), std::string::npos) << run.out;
    EXPECT_EQ(
        platform::KeyValueStore::Open(data / platform::KeyValueStore::kFileName).GetInt("LevelClear", 0),
        stages);

    // One past the files, with or without them: refused by name before anything plays.
    const std::string beyond = std::to_string(stages + 1), shippedBeyond = added;
    struct Case {
        std::string args, says;
    };
    for (const Case& c : {Case{where + "--autoplay --stages " + beyond,
                               "--stages " + beyond + "-" + beyond + ": the stage files hold " + added},
                          Case{where + "--start-stage " + beyond + " --seconds 1",
                               "--start-stage " + beyond + ": the stage files hold " + added},
                          Case{"--data-dir '" + data.string() + "' --autoplay --stages 1-" + shippedBeyond,
                               "the stage files hold " + std::to_string(ShippedStages())}}) {
        SCOPED_TRACE(c.args);
        run = Boarding(c.args);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("cleared"), std::string::npos) << run.out;
    }
}

}  // namespace

// The joystick player of --autoplay --joystick on the real game: it seats a whole train of stage 1 by
// selecting each piece with the HUD's arrows and steering it with the on-screen joystick, touches only,
// with the camera controller on the gameplay camera; then the train leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/JoystickPilot.h"
#include "content/input/CameraRig.h"
#include "content/input/JoystickTemplate.h"
#include "input/CameraController.h"
#include "input/VirtualJoystick.h"
#include "pieces/Drags.h"
#include "pieces/PlacementSolver.h"
#include "platform/render/Camera.h"
#include "screens/UIGameplay.h"
#include "stages/Json.h"
#include "support/GameFixture.h"

namespace {

using platform::Object;
using platform::Routine;

// Runs the pilot over a list of pieces and their seats, one after the other.
struct PilotDriver : platform::Component {
    app::JoystickPilot pilot{*this};
    std::vector<std::pair<Object*, std::vector<int>>> jobs;
    std::vector<std::string> failures;
    bool done = false;

    void Start() override { StartRoutine(Run()); }
    Routine Run() {
        for (auto& job : jobs) {
            co_await StartRoutine(pilot.PlacePiece(*job.first, job.second));
            if (!pilot.failure().empty()) failures.push_back(pilot.failure());
        }
        done = true;
    }
};

class JoystickPilotGame : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        // Until the HUD and the world carry them, the test puts the joystick and the controller in.
        game::UIManager* ui = game::UIManager::Instance();
        if (!ui->inGameMenu->GetComponentInChildren<game::VirtualJoystick>(true))
            content::BuildJoystick(*ui->Pause());
        Object& camera = platform::Camera::main(scene())->gameObject();
        if (!camera.GetComponent<game::CameraController>()) content::AddCameraController(camera);
    }
};

TEST_F(JoystickPilotGame, SeatsAWholeTrainThroughTheArrowsAndTheStick) {
    StartStage(1);
    game::Json& data = *game::Json::Instance;
    std::vector<int> variants(data.piece.begin(), data.piece.begin() + data.limitPlace);
    auto placement = game::PlacementSolver(variants, game::PlacementSolver::FreeSeats(
                                                         data.isPlaced1, data.isPlaced2, data.isPlaced3))
                         .FindPlacement();
    ASSERT_TRUE(placement);

    auto& driver = scene().CreateObject("Driver").AddComponent<PilotDriver>();
    // Far rows first, and the pieces in an order the arrows must walk to (not the selection's own).
    std::vector<size_t> order(variants.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return (*placement)[a] < (*placement)[b]; });
    for (size_t k : order) driver.jobs.push_back({stages().pieceList[k], (*placement)[k]});
    ASSERT_GE(driver.jobs.size(), 2u);

    ASSERT_TRUE(RunUntil([&] { return driver.done; }, 120)) << "the pilot did not finish";
    EXPECT_TRUE(driver.failures.empty()) << driver.failures.front();
    for (auto& job : driver.jobs)
        EXPECT_TRUE(job.first->GetComponent<game::Drags>()->isPlaced) << job.first->name;
    EXPECT_EQ(game::UIManager::Instance()->uiGameplay->lastCurrent.size(), driver.jobs.size())
        << "every placement went through the joystick's release";
    EXPECT_TRUE(RunUntil([&] { return data.train == 2; }, 30)) << "the train never left";
    EXPECT_FLOAT_EQ(platform::Camera::main(scene())->transform().position().y, 10);
}

}  // namespace

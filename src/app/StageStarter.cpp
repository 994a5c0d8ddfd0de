#include "app/StageStarter.h"

#include "core/GameManager.h"
#include "platform/scene/Object.h"
#include "platform/time/Time.h"
#include "screens/UIManager.h"
#include "stages/StageManager.h"

namespace app {

void StageStarter::Start() { StartRoutine(Run()); }

platform::Routine StageStarter::Run() {
    co_await StartRoutine(WaitForBoot(time()));
    StartStage(stage);
}

void StageStarter::StartStage(int stage) {
    // As the main menu's Play does: the menu's camera gives way to the gameplay camera.
    game::GameManager* gm = game::GameManager::Instance();
    if (gm && gm->cameraMainMenu) gm->cameraMainMenu->SetActive(false);
    game::UIManager* ui = game::UIManager::Instance();
    if (ui && ui->inGameMenu) {
        ui->LoadStages(stage);
        return;
    }
    if (game::StageManager* stages = game::StageManager::Instance()) stages->currStage = stage - 1;
    if (gm) gm->StartGame();
}

platform::Routine StageStarter::WaitForBoot(const platform::Time& time) {
    // The loading sequence ends about 2.5 s of real time after it starts; the pool fills meanwhile.
    for (;;) {
        game::StageManager* stages = game::StageManager::Instance();
        game::UIManager* ui = game::UIManager::Instance();
        bool loadingGone = !ui || !ui->loadingScreen || !ui->loadingScreen->activeSelf();
        if (stages && stages->IsPoolComplete() && loadingGone && time.realtimeSinceStartup > 2.6) co_return;
        co_await platform::Wait::NextFrame();
    }
}

}  // namespace app

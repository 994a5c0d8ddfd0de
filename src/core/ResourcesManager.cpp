/*
 * Caps the frame rate and begins loading; a manager whose lookup gives null has its step skipped,
 * the others still run.
 */
#include "core/ResourcesManager.h"

#include "core/GameManager.h"
#include "platform/scene/Scene.h"
#include "screens/UIManager.h"

namespace game {

void ResourcesManager::Start() {
    scene().time().targetFrameRate = kTargetFrameRate;
    if (UIManager* ui = UIManager::Instance()) ui->StartRoutine(ui->LoadUI());
    if (GameManager* gm = GameManager::Instance()) gm->LoadingGame();
}

}  // namespace game

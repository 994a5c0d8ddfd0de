/*
 * Binds the leave screen's two buttons at Start; each plays the click, then quits the scene or
 * returns through UIManager.
 */
#include "screens/UILeaveConfirm.h"

#include "core/AudioManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "screens/UIManager.h"

namespace game {

namespace {

void Click() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kClick);
}

}  // namespace

void UILeaveConfirm::Start() {
    if (exit) exit->onClick.AddListener([this] { Exit(); });
    if (back) back->onClick.AddListener([this] { Back(); });
}

void UILeaveConfirm::Exit() {
    Click();
    scene().Quit();
}

void UILeaveConfirm::Back() {
    Click();
    // Going through UIState also hides this screen and brings the promotion video back, which
    // leaving the menu had hidden.
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UIManager::kMainMenu);
}

}  // namespace game

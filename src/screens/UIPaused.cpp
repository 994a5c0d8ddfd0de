#include "screens/UIPaused.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"
#include "stages/Json.h"

namespace game {

namespace {

void Click() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kClick);
}

}  // namespace

void UIPaused::Start() {
    if (resume) resume->onClick.AddListener([this] { Paused(); });
    if (backMenu) backMenu->onClick.AddListener([this] { BackMenu(); });
    if (restart) restart->onClick.AddListener([this] { Restart(); });
}

void UIPaused::OnEnable() {
    if (GameManager* gm = GameManager::Instance()) gm->ShowBanner();
}

void UIPaused::OnDisable() {
    if (GameManager* gm = GameManager::Instance()) gm->HideBanner();
}

// The HUD's pause button put a rush-hour stage's music back to the everyday piece; resuming here
// brings back the rush-hour arrangement.
void UIPaused::Paused() {
    Click();
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UIManager::kGameplay);
    AudioManager* audio = AudioManager::Instance();
    if (Json::Instance && Json::Instance->rushHour && audio) audio->SwitchBGM(AudioManager::kRushHourMusic);
}

void UIPaused::BackMenu() {
    Click();
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UIManager::kMainMenu);
    if (GameManager* gm = GameManager::Instance()) gm->ResetGame();
}

// The same reset as leaving for the menu, then the same start as choosing the stage, without passing
// through the menu. The gameplay screen stays open under the pause screen, so its count is reset here
// rather than by its closing.
void UIPaused::Restart() {
    Click();
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (gm) gm->ResetGame();
    if (ui && ui->uiGameplay) ui->uiGameplay->ResetStars();
    if (gm) gm->StartGame();
    if (ui) ui->UIState(UIManager::kGameplay);
}

}  // namespace game

#include "screens/UIPaused.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "screens/UIManager.h"
#include "stages/Json.h"

namespace game {

namespace {

void Click() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(0);
}

}  // namespace

void UIPaused::Start() {
    if (resume) resume->onClick.AddListener([this] { Paused(); });
    if (backMenu) backMenu->onClick.AddListener([this] { BackMenu(); });
}

void UIPaused::OnEnable() {
    if (GameManager* gm = GameManager::Instance()) gm->ShowBanner();
}

void UIPaused::OnDisable() {
    if (GameManager* gm = GameManager::Instance()) gm->HideBanner();
}

// The HUD's pause button dropped a rush-hour stage's music to normal pitch; resuming here raises it.
void UIPaused::Paused() {
    Click();
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UIManager::kGameplay);
    AudioManager* audio = AudioManager::Instance();
    if (Json::Instance && Json::Instance->rushHour && audio && audio->audioSourceBGM)
        audio->audioSourceBGM->SetPitch(2);
}

void UIPaused::BackMenu() {
    Click();
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UIManager::kMainMenu);
    if (GameManager* gm = GameManager::Instance()) gm->ResetGame();
}

}  // namespace game

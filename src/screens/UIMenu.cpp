#include "screens/UIMenu.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"
#include "screens/UIManager.h"
#include "stages/StageManager.h"

namespace game {

// Setting the toggle fires MuteSound only when the stored value differs from the toggle's state in the
// template; that event is the one way the stored setting reaches the audio at start-up.
void UIMenu::Start() {
    if (playButton) playButton->onClick.AddListener([this] { PlayButton(); });
    if (soundToggle) soundToggle->onValueChanged.AddListener([this](bool on) { MuteSound(on); });
    const platform::KeyValueStore* store = scene().store();
    const bool on = (store ? store->GetInt("IsSound", 1) : 1) != 0;
    if (soundToggle) soundToggle->SetIsOn(on);
    ShowSound(on);
}

void UIMenu::ShowSound(bool on) {
    if (sound) sound->sprite = on ? soundOn : soundOff;
    if (soundToggle) soundToggle->spriteState = on ? soundOnX : soundOffX;
}

void UIMenu::MuteSound(bool value) {
    AudioManager* audio = AudioManager::Instance();
    if (audio) audio->PlaySFX(0);
    if (platform::KeyValueStore* store = scene().store()) store->SetInt("IsSound", value ? 1 : 0);
    if (audio && audio->audioSourceBGM) audio->audioSourceBGM->SetMute(!value);
    if (audio && audio->audioSourceSFX) audio->audioSourceSFX->SetMute(!value);
    ShowSound(value);
}

// On a device that has never shown the tutorial, Play goes straight into the first stage not yet
// cleared (StageManager.currStage still holds "LevelClear" + 1 then, a 1-based stage number).
void UIMenu::PlayButton() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(0);
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (gm && gm->startDevice) {
        StageManager* stages = StageManager::Instance();
        if (ui && stages) ui->LoadStages(stages->currStage);
    } else if (ui) {
        ui->UIState(UIManager::kStageSelect);
    }
    if (gm && gm->cameraMainMenu) gm->cameraMainMenu->SetActive(false);
}

}  // namespace game

#include "screens/UIMenu.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/SavedProgress.h"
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
// template. The two switches are applied after it, since with only one of them off the toggle stays on.
void UIMenu::Start() {
    started = true;
    if (playButton) playButton->onClick.AddListener([this] { PlayButton(); });
    if (soundToggle) soundToggle->onValueChanged.AddListener([this](bool on) { MuteSound(on); });
    const platform::KeyValueStore* store = scene().store();
    const bool on = SavedProgress::Sound(store);
    if (soundToggle) soundToggle->SetIsOn(on);
    ShowSound(on);
    if (AudioManager* audio = AudioManager::Instance())
        audio->SetSoundOn(SavedProgress::Music(store), SavedProgress::Effects(store));
}

// Before Start the toggle is left as the template made it, so that Start's change still fires.
void UIMenu::OnEnable() {
    if (started) ShowStoredSound();
}

void UIMenu::ShowStoredSound() {
    const bool on = SavedProgress::Sound(scene().store());
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(on);
    ShowSound(on);
}

void UIMenu::ShowSound(bool on) {
    if (sound) sound->sprite = on ? soundOn : soundOff;
    if (soundToggle) soundToggle->spriteState = on ? soundOnX : soundOffX;
}

void UIMenu::MuteSound(bool value) {
    AudioManager* audio = AudioManager::Instance();
    if (audio) audio->PlaySFX(AudioManager::kClick);
    SavedProgress::SetSound(scene().store(), value);
    if (audio) audio->SetSoundOn(value, value);
    ShowSound(value);
}

// On a device that has never shown the tutorial, Play goes straight into the first stage not yet
// cleared (StageManager.currStage still holds "LevelClear" + 1 then, a 1-based stage number).
void UIMenu::PlayButton() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kClick);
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

/*
 * Keeps three toggles and the store in step. A flipped toggle runs its handler, which clicks,
 * writes the new value and, for the two sound switches, goes on to ApplySound. The handlers share
 * no state but the store, so each showing of the panel starts from what was last written.
 */
#include "screens/UISettings.h"

#include "core/AudioManager.h"
#include "core/SavedProgress.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "screens/UIMenu.h"

namespace game {

namespace {

void Click() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kClick);
}

}  // namespace

void UISettings::Start() {
    if (music) music->onValueChanged.AddListener([this](bool on) { MusicSwitch(on); });
    if (effects) effects->onValueChanged.AddListener([this](bool on) { EffectsSwitch(on); });
    if (vibration) vibration->onValueChanged.AddListener([this](bool on) { VibrationSwitch(on); });
    if (close) close->onClick.AddListener([this] { Close(); });
}

void UISettings::OnEnable() {
    const platform::KeyValueStore* store = scene().store();
    // Setting the toggles with notification would run the attached handlers, which would click and
    // write the store just because the panel opened.
    if (music) music->SetIsOnWithoutNotify(SavedProgress::Music(store));
    if (effects) effects->SetIsOnWithoutNotify(SavedProgress::Effects(store));
    if (vibration) vibration->SetIsOnWithoutNotify(SavedProgress::Vibration(store));
}

void UISettings::Open() {
    Click();
    gameObject().SetActive(true);
}

void UISettings::Close() {
    Click();
    gameObject().SetActive(false);
}

// The click sounds before the effects may be muted, as with the menu's sound button.
void UISettings::MusicSwitch(bool on) {
    Click();
    SavedProgress::SetMusic(scene().store(), on);
    ApplySound();
}

void UISettings::EffectsSwitch(bool on) {
    Click();
    SavedProgress::SetEffects(scene().store(), on);
    ApplySound();
}

void UISettings::VibrationSwitch(bool on) {
    Click();
    SavedProgress::SetVibration(scene().store(), on);
}

// Takes both values from the store, so the handler must have written its own first. With music
// stored off and effects just turned on, the audio manager gets (false, true).
void UISettings::ApplySound() {
    const platform::KeyValueStore* store = scene().store();
    if (AudioManager* audio = AudioManager::Instance())
        audio->SetSoundOn(SavedProgress::Music(store), SavedProgress::Effects(store));
    if (UIMenu* menu = gameObject().GetComponentInParent<UIMenu>()) menu->ShowStoredSound();
}

}  // namespace game

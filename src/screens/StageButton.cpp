#include "screens/StageButton.h"

#include <string>

#include "core/AudioManager.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/UIManager.h"
#include "screens/UIStageSelect.h"
#include "stages/StageManager.h"

namespace game {

using platform::Object;

namespace {

// The message panel is the parent of the stage select's locked-stage label.
Object* MessagePanel(platform::Text* label) {
    if (!label || !label->transform().parent()) return nullptr;
    return &label->transform().parent()->gameObject();
}

platform::Text* LockedLabel(Object& button) {
    if (auto* select = button.GetComponentInParent<UIStageSelect>()) return select->lockedStage;
    UIManager* ui = UIManager::Instance();
    return ui ? ui->LockedStage() : nullptr;
}

}  // namespace

void StageButton::Start() {
    if (locked) locked->onClick.AddListener([this] { Locked(); });
}

void StageButton::OnEnable() {
    StageManager* stages = StageManager::Instance();
    if (stages && unlockedLevel == stages->stageClear + 1) {
        if (selectPanel) selectPanel->SetActive(true);
        if (auto* select = gameObject().GetComponentInParent<UIStageSelect>())
            select->SetCurreentStage(&gameObject());
    } else if (selectPanel) {
        selectPanel->SetActive(false);
    }
}

void StageButton::Play() {
    if (UIManager* ui = UIManager::Instance()) ui->LoadStages(level);
}

// A message already showing is neither restarted nor changed, so tapping several locked stages in a row
// keeps the first message for its full time.
void StageButton::Locked() {
    platform::Text* label = LockedLabel(gameObject());
    Object* panel = MessagePanel(label);
    if (!panel || panel->activeSelf()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kLocked);
    panel->SetActive(true);
    label->text = "Clear Stage " + std::to_string(unlockedLevel - 1) + " to Unlock";
    StartRoutine(LockedStage());
}

platform::Routine StageButton::LockedStage() {
    co_await platform::Wait::RealSeconds(kMessageSeconds);
    if (Object* panel = MessagePanel(LockedLabel(gameObject()))) panel->SetActive(false);
}

}  // namespace game

#include "screens/UIStageSelect.h"

#include <string>

#include "core/AudioManager.h"
#include "core/SavedProgress.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/Pulse.h"
#include "screens/ScrollSnapping.h"
#include "screens/StageButton.h"
#include "screens/UIManager.h"

namespace game {

using platform::Object;

namespace {

Object* ChildOf(Object* o, int index) {
    if (!o || index < 0 || index >= o->transform().childCount()) return nullptr;
    return &o->transform().GetChild(index)->gameObject();
}

}  // namespace

void UIStageSelect::Start() {
    if (mainMenu) mainMenu->onClick.AddListener([this] { MainMenu(); });
    if (goToCurrrentStage) goToCurrrentStage->onClick.AddListener([this] { GoToCurrentStage(); });
}

void UIStageSelect::MainMenu() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kClick);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UIManager::kMainMenu);
}

// The stars of the cleared stages and the next one. Both numbers are read clamped to their meaning,
// so the sum has at most one term of at most 3 per stage whatever the store holds.
void UIStageSelect::TotalStar() {
    const platform::KeyValueStore* store = scene().store();
    const int count = static_cast<int>(stages.size());
    starTotal += SavedProgress::StarsUpTo(store, SavedProgress::LevelClear(store, count) + 1, count);
    if (totalStar) totalStar->text = std::to_string(starTotal);
}

Object* UIStageSelect::EarnedStar(int s, int k) const {
    Object* stage = ChildOf(panelStage.empty() ? nullptr : panelStage[0], s);
    return ChildOf(ChildOf(ChildOf(stage, 2), k), 0);
}

// A stored rating is read clamped to 0..3, the same value the total adds.
void UIStageSelect::StageSelectStar() {
    const int count = static_cast<int>(stages.size());
    for (int s = 0; s < count; ++s)
        for (int k = 0; k < 3; ++k)
            if (Object* star = EarnedStar(s, k)) star->SetActive(false);
    for (int s = 0; s < count; ++s) {
        const int rating = SavedProgress::Stars(scene().store(), s + 1, count);
        for (int k = 0; k < rating; ++k)
            if (Object* star = EarnedStar(s, k)) star->SetActive(true);
    }
}

// Turns to the page that holds the marked stage. The pages are panelStage[1..], in the snapper's page
// order; the stage buttons all hang under panelStage[0], so the page is found by where the button is.
void UIStageSelect::GoToCurrentStage() {
    if (!currentStage) return;
    // The marked stage beats, so the button shows what it did even when that stage was in view already.
    if (auto* stage = currentStage->GetComponent<StageButton>(); stage && stage->selectPanel)
        if (auto* pulse = stage->selectPanel->GetComponent<Pulse>()) pulse->Burst();
    if (!scroller) return;
    const platform::Vec2 target = platform::RectTransform::Of(*currentStage).screenRect().center();
    for (size_t p = 1; p < panelStage.size(); ++p) {
        if (!panelStage[p]) continue;
        const platform::UiRect page = platform::RectTransform::Of(*panelStage[p]).screenRect();
        if (target.x >= page.min.x && target.x <= page.max.x) {
            scroller->GoToPage(static_cast<int>(p) - 1);
            return;
        }
    }
}

}  // namespace game

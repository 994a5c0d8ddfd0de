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
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(0);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UIManager::kMainMenu);
}

// The stars of the cleared stages and the next one. Both numbers are read clamped to their meaning,
// so the sum has at most 20 terms of at most 3 whatever the store holds.
void UIStageSelect::TotalStar() {
    const platform::KeyValueStore* store = scene().store();
    starTotal += SavedProgress::StarsUpTo(store, SavedProgress::LevelClear(store) + 1);
    if (totalStar) totalStar->text = std::to_string(starTotal);
}

Object* UIStageSelect::EarnedStar(int s, int k) const {
    Object* stage = ChildOf(panelStage.empty() ? nullptr : panelStage[0], s);
    return ChildOf(ChildOf(ChildOf(stage, 2), k), 0);
}

// A stored rating is read clamped to 0..3, the same value the total adds.
void UIStageSelect::StageSelectStar() {
    for (int s = 0; s < kStages; ++s)
        for (int k = 0; k < 3; ++k)
            if (Object* star = EarnedStar(s, k)) star->SetActive(false);
    for (int s = 0; s < kStages; ++s) {
        const int rating = SavedProgress::Stars(scene().store(), s + 1);
        for (int k = 0; k < rating; ++k)
            if (Object* star = EarnedStar(s, k)) star->SetActive(true);
    }
}

// Brings the page that holds the marked stage to the middle of the view. The pages are panelStage[1..];
// the content moves by the distance between that page's centre and the view's centre, so the view
// rests exactly where the page scroller would rest on that page.
void UIStageSelect::GoToCurrentStage() {
    if (!currentStage || !contentPanel) return;
    platform::Transform* view = contentPanel->transform().parent();
    if (!view) return;
    const platform::UiRect viewRect = platform::RectTransform::Of(view->gameObject()).screenRect();
    const platform::Vec2 target = platform::RectTransform::Of(*currentStage).screenRect().center();
    platform::Vec2 aim = target;
    for (size_t p = 1; p < panelStage.size(); ++p) {
        if (!panelStage[p]) continue;
        platform::UiRect page = platform::RectTransform::Of(*panelStage[p]).screenRect();
        if (target.x >= page.min.x && target.x <= page.max.x) {
            aim = page.center();
            break;
        }
    }
    const platform::UiFrame frame = contentPanel->frame();
    const float unitsPerPixel =
        frame.scale.x != 0 ? contentPanel->transform().localScale().x / frame.scale.x : 0;
    contentPanel->anchoredPosition.x += (viewRect.center().x - aim.x) * unitsPerPixel;
}

}  // namespace game

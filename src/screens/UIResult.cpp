#include "screens/UIResult.h"

#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/SavedProgress.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/StarRating.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"
#include "stages/Json.h"
#include "stages/StageManager.h"

namespace game {

namespace {

void PlaySfx(int i) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(i);
}

int CurrentStage() {
    StageManager* stages = StageManager::Instance();
    return stages ? stages->currStage : 0;
}

// The stored best rating only rises.
void RaiseStars(platform::KeyValueStore* store, int rating) {
    if (SavedProgress::Stars(store, CurrentStage() + 1, LevelManager::StageCount()) <= rating - 1)
        SavedProgress::SetStars(store, CurrentStage() + 1, rating, LevelManager::StageCount());
}

AdsManager* Ads() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->adsManager : nullptr;
}

}  // namespace

void UIResult::Start() {
    if (watchAds) watchAds->onClick.AddListener([this] { RewardVideo(); });
    if (next) next->onClick.AddListener([this] { Next(); });
}

// The star sound of the rating has started just before (SaveStar rates before it switches screens), so
// the two sounds overlap.
void UIResult::OnEnable() {
    if (levelCleared) levelCleared->text = "Stage " + std::to_string(CurrentStage() + 1);
    PlaySfx(AudioManager::kFanfare);
}

void UIResult::OnDisable() {
    if (GameManager* gm = GameManager::Instance()) gm->HideBanner();
}

// "LevelClear" grows only when the stage just cleared is the next one to clear, so replays of earlier
// stages never move it.
void UIResult::RaiseLevelClear() {
    platform::KeyValueStore* store = scene().store();
    const int stages = LevelManager::StageCount();
    if (SavedProgress::LevelClear(store, stages) == CurrentStage())
        SavedProgress::SetLevelClear(store, CurrentStage() + 1, stages);
}

void UIResult::SaveStar() {
    RaiseLevelClear();
    // The count is read here, before the switch to the result state closes the HUD and resets it.
    int rating = 0;
    Json* data = Json::Instance;
    UIManager* ui = UIManager::Instance();
    std::optional<StarThresholds> t = StarRating::OfStageInPlay();
    if (data && data->train == 3 && ui && ui->uiGameplay && t) {
        const UIGameplay& hud = *ui->uiGameplay;
        if (penalties) penalties->text = PenaltyText(hud.undoCount - hud.bumpCount, hud.bumpCount);
        rating = StarRating::Rate(hud.undoCount, *t);
        StarCount(rating);
        RaiseStars(scene().store(), rating);
        if (rating < 3) WatchVideo();
    }
    if (ui) ui->UIState(UIManager::kResult);
    if (rating == 3)
        if (GameManager* gm = GameManager::Instance()) gm->ShowBanner();
}

// The card's top stays where it is and its bottom, with Next, rises into the offer's place.
void UIResult::ShowOffer(bool on) {
    if (watchAds) watchAds->gameObject().SetActive(on);
    if (watchAdsText) watchAdsText->gameObject().SetActive(on);
    if (!card) return;
    if (!cardMeasured) {  // the template's card, with room for the offer
        cardHeight = card->sizeDelta.y;
        cardY = card->anchoredPosition.y;
        cardMeasured = true;
    }
    const float closed = on ? 0 : offerSpace;
    card->sizeDelta.y = cardHeight - closed;
    card->anchoredPosition.y = cardY + closed / 2;
}

std::string UIResult::PenaltyText(int undos, int bumps) {
    if (undos == 0 && bumps == 0) return "No undos, no bumps";
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    return count(undos, "undo") + ", " + count(bumps, "bump");
}

void UIResult::StarCount(int star) {
    for (platform::Object* s : starRes)
        if (s) s->SetActive(false);
    if (star < 1 || star > 3) return;
    for (int k = 0; k < star; ++k)
        if (starRes[static_cast<size_t>(k)]) starRes[static_cast<size_t>(k)]->SetActive(true);
    static constexpr int kSound[] = {AudioManager::kClick, AudioManager::kOneStar, AudioManager::kTwoStars,
                                     AudioManager::kThreeStars};
    PlaySfx(kSound[star]);
    if (star == 2) {
        ShowOffer(false);
        WatchVideo();
    } else if (star == 3) {
        ShowOffer(false);
    }
}

// Readiness is asked only now: an ad that finishes loading later does not bring the offer up.
void UIResult::WatchVideo() {
    ShowOffer(false);
    AdsManager* ads = Ads();
    if (ads && ads->IsRewardedVideoReady()) ShowOffer(true);
}

void UIResult::RewardVideo() {
    if (AdsManager* ads = Ads()) ads->ShowRewardedVideo([this] { SaveStarAds(); }, [this] { CancelVideo(); });
}

void UIResult::SaveStarAds() {
    RaiseLevelClear();
    StarCount(3);
    SavedProgress::SetStars(scene().store(), CurrentStage() + 1, 3, LevelManager::StageCount());
}

void UIResult::CancelVideo() { ShowOffer(false); }

void UIResult::Next() {
    PlaySfx(AudioManager::kClick);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UIManager::kStageSelect);
    if (GameManager* gm = GameManager::Instance()) gm->IntertisialAds();
}

}  // namespace game

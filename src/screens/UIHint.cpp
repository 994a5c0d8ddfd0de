#include "screens/UIHint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ads/AdsManager.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/MouseStatus.h"
#include "pieces/BumpForecast.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/DimmedLook.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"
#include "stages/Json.h"
#include "stages/StageManager.h"

namespace game {

using platform::Object;
using platform::Vec3;

namespace {

/// The cell number (1..30) of a cell of the grid, 0 for one that is not.
int CellNumber(const Drops* cell) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !cell) return 0;
    auto it = std::find(gm->gridDrops.begin(), gm->gridDrops.end(), cell);
    return it == gm->gridDrops.end() ? 0 : static_cast<int>(it - gm->gridDrops.begin()) + 1;
}

// Seat 1 is bit 0 and seat 3 is bit 2, so seats 1 and 3 together give 0b101. Seat 0 gives an empty
// mask, which keeps a cell outside the grid from marking a seat.
HintFinder::SeatMask Bit(int seat) { return seat >= 1 ? HintFinder::SeatMask{1} << (seat - 1) : 0; }

/// The waiting slot of the train that holds `piece`, -1 when none does.
int SlotOf(const Object* piece) {
    StageManager* stages = StageManager::Instance();
    Json* data = Json::Instance;
    if (!stages || !data) return -1;
    for (int k = 0; k < data->limitPlace && k < StageManager::kSlots; ++k)
        if (stages->pieceList[static_cast<size_t>(k)] == piece) return k;
    return -1;
}

int VariantOfSlot(int slot) {
    Json* data = Json::Instance;
    if (!data || slot < 0 || slot >= static_cast<int>(data->piece.size())) return 0;
    return data->piece[static_cast<size_t>(slot)];
}

}  // namespace

void UIHint::Awake() { Instance = this; }

void UIHint::OnDestroy() {
    // A newer instance may already have taken the pointer; then it must stay.
    if (Instance == this) Instance = nullptr;
}

void UIHint::Start() {
    if (button) button->onClick.AddListener([this] { HintButton(); });
    if (watch) watch->onClick.AddListener([this] { Watch(); });
    if (decline) decline->onClick.AddListener([this] { Decline(); });
    for (Object* o : outline)
        if (o)
            for (auto* g : o->GetComponentsInChildren<platform::Graphic>(true))
                outlineFills_.push_back({g, g->color});
}

void UIHint::FillOutlines(bool filled) {
    // The faintest fill, not none: a graphic with no colour at all draws no edge either.
    constexpr float kHollow = 1 / 255.0f;
    for (auto& [graphic, colour] : outlineFills_)
        graphic->color = filled ? colour : platform::Color{colour.r, colour.g, colour.b, kHollow};
}

// Not on the screen's activation: the leave confirmation hides the gameplay screen, and coming back
// from it must not hand out another free hint.
void UIHint::BeginStage() {
    hintsUsed = 0;
    freeUsed_ = false;
    buying_ = false;
    if (adMark) adMark->SetActive(false);
    Hide();
}

void UIHint::OnEnable() { Hide(); }

void UIHint::OnDisable() {
    CloseQuestion();
    Hide();
}

bool UIHint::CanAsk() const { return WhyNot().empty(); }

std::string UIHint::WhyNot() const {
    GameManager* gm = GameManager::Instance();
    if (!gm || !MouseStatus::Instance || !Json::Instance || !StageManager::Instance()) return "No hint now";
    if (gm->checkDrop != gm->hasArrived) return "Wait for everyone to sit";
    if (!gm->isGameplay) return "Wait for the train";
    if (gm->isDrag) return "Let go of the group first";
    if (showing_) return "One hint at a time";
    if (buying_ || asking_) return "The video comes first";
    return {};
}

HintFinder::Answer UIHint::Ask() const {
    MouseStatus& record = *MouseStatus::Instance;
    StageManager& stages = *StageManager::Instance();
    Json& data = *Json::Instance;

    HintFinder::SeatMask taken = 0;
    for (const Drops* cell : record.whereToDrop) taken |= Bit(CellNumber(cell));

    // The placed part of the taken list follows the arrival's taken cells, piece after piece.
    std::vector<HintFinder::Seated> seated;
    size_t people = 0;
    for (int n : record.placed) people += static_cast<size_t>(std::max(n, 0));
    size_t next = record.whereToDrop.size() - std::min(people, record.whereToDrop.size());
    for (size_t k = 0; k < record.blockPlaced.size() && k < record.placed.size(); ++k) {
        HintFinder::Seated s{VariantOfSlot(SlotOf(record.blockPlaced[k])), 0};
        for (int i = 0; i < record.placed[k] && next < record.whereToDrop.size(); ++i, ++next)
            s.seats |= Bit(CellNumber(record.whereToDrop[next]));
        seated.push_back(s);
    }

    std::vector<HintFinder::Waiting> waiting;
    for (int k = 0; k < data.limitPlace && k < StageManager::kSlots; ++k) {
        Object* piece = stages.pieceList[static_cast<size_t>(k)];
        Drags* drags = piece ? piece->GetComponent<Drags>() : nullptr;
        if (!drags || drags->isPlaced) continue;
        if (std::find(record.blockPlaced.begin(), record.blockPlaced.end(), piece) !=
            record.blockPlaced.end())
            continue;
        waiting.push_back({k, VariantOfSlot(k)});
    }
    HintFinder::Planner planner;
    if (BumpForecast* forecast = BumpForecast::Instance)
        planner = [forecast] { return forecast->PlanDrops(); };
    return HintFinder().Find(PlacementSolver::kAllSeats & ~taken, waiting, seated, planner);
}

namespace {

AdsManager* Ads() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->adsManager : nullptr;
}

}  // namespace

void UIHint::HintButton() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kClick);
    if (std::string why = WhyNot(); !why.empty()) {
        UIManager* ui = UIManager::Instance();
        if (ui && ui->uiGameplay) ui->uiGameplay->Say(why);
        return;
    }
    AdsManager* ads = Ads();
    // The free hint, or a paid one that no network can pay for: nothing to ask.
    if (!freeUsed_ || !ads || !ads->network || ads->IsRewardedVideoNoFill()) {
        Give();
        return;
    }
    asking_ = true;
    waitingForAd_ = false;
    if (questionText) questionText->text = kQuestion;
    if (watch) watch->interactable = true;
    if (question) question->SetActive(true);
}

void UIHint::Watch() {
    if (!asking_) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kClick);
    waitingForAd_ = true;
    if (questionText) questionText->text = kLoading;
    if (watch) watch->interactable = false;
    FollowTheAd();
}

void UIHint::Decline() {
    if (!asking_) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kClick);
    CloseQuestion();
}

void UIHint::CloseQuestion() {
    asking_ = false;
    waitingForAd_ = false;
    if (question) question->SetActive(false);
}

// After a yes: the ad plays once it has loaded (right after an early close the next one is still
// loading), and only a network with nothing to give hands the hint over for free.
void UIHint::FollowTheAd() {
    AdsManager* ads = Ads();
    if (!ads || ads->IsRewardedVideoNoFill()) {
        CloseQuestion();
        Give();
    } else if (ads->IsRewardedVideoReady()) {
        CloseQuestion();
        Buy();
    }
}

void UIHint::Buy() {
    buying_ = true;
    Ads()->ShowRewardedVideo(
        [this] {
            buying_ = false;
            Give();
        },
        [this] { buying_ = false; });
}

void UIHint::Give() {
    // The reward may arrive after play closed (the train left, the stage was left): then nothing shows.
    if (!CanAsk()) return;
    HintFinder::Answer answer = Ask();
    // An answer with nothing to mark leaves the count and the free hint untouched.
    if (answer.kind == HintFinder::Answer::Kind::Drop || answer.kind == HintFinder::Answer::Kind::TakeBack) {
        ++hintsUsed;
        freeUsed_ = true;
        if (adMark) adMark->SetActive(true);
    }
    Show(answer);
}

void UIHint::Show(const HintFinder::Answer& answer) {
    Hide();
    MouseStatus& record = *MouseStatus::Instance;
    answer_ = answer;
    placementsAtHint_ = record.blockPlaced.size();
    trainAtHint_ = Json::Instance->train;
    clock_ = 0;
    switch (answer.kind) {
        case HintFinder::Answer::Kind::Drop:
            MarkPiece(StageManager::Instance()->pieceList[static_cast<size_t>(answer.slot)]);
            outlineSeats_ = answer.seats;
            break;
        case HintFinder::Answer::Kind::TakeBack: {
            Object* piece = record.blockPlaced[static_cast<size_t>(answer.seatedIndex)];
            MarkPiece(piece);
            if (Drags* drags = piece ? piece->GetComponent<Drags>() : nullptr)
                for (const Drops* cell : drags->whereTo) outlineSeats_.push_back(CellNumber(cell));
            // Picking the marked group up takes it and every later placement back at no cost, where
            // as many undo presses would each cost a penalty.
            if (line) line->text = "Drag the marked group off the train";
            break;
        }
        case HintFinder::Answer::Kind::None:
        case HintFinder::Answer::Kind::OutOfBudget:
            if (line) line->text = "No hint for this train";
            break;
    }
    if (line) line->gameObject().SetActive(answer.kind != HintFinder::Answer::Kind::Drop);
    showing_ = true;
    PlaceOutlines(outlineSeats_);
}

void UIHint::MarkPiece(Object* piece) {
    marked_ = piece;
    Drags* drags = piece ? piece->GetComponent<Drags>() : nullptr;
    if (!drags) return;
    for (Object* person : drags->child) {
        markedPeople_.push_back(person);
        markedScales_.push_back(person->transform().localScale());
    }
}

void UIHint::Hide() {
    for (size_t i = 0; i < markedPeople_.size(); ++i)
        markedPeople_[i]->transform().SetLocalScale(markedScales_[i]);
    markedPeople_.clear();
    markedScales_.clear();
    marked_ = nullptr;
    outlineSeats_.clear();
    for (Object* o : outline)
        if (o) o->SetActive(false);
    FillOutlines(true);
    if (line) line->gameObject().SetActive(false);
    showing_ = false;
}

void UIHint::Update() {
    GameManager* gm = GameManager::Instance();
    if (asking_ && (!gm || !gm->isGameplay)) CloseQuestion();
    if (waitingForAd_) FollowTheAd();
    // An ad that fails to show never closes: its network had nothing to give.
    if (buying_ && Ads() && Ads()->HasRewardedShowFailed()) {
        buying_ = false;
        Give();
    }
    if (auto* look = button ? button->gameObject().GetComponent<DimmedLook>() : nullptr)
        look->Show(!CanAsk());
    UIManager* ui = UIManager::Instance();
    const bool saying = ui && ui->uiGameplay && ui->uiGameplay->saying();
    if (!showing_) return;
    // The line of a hint without a seating makes room while a short line from the HUD shows there.
    if (line) line->gameObject().SetActive(answer_.kind != HintFinder::Answer::Kind::Drop && !saying);
    MouseStatus* record = MouseStatus::Instance;
    Json* data = Json::Instance;
    // A drop hint answers one state of the train: any placement or take-back ends it. A take-back hint
    // stays until its marked group comes off the train, however many undos it takes to get there. The
    // end of play ends either.
    if (!gm || !record || !data || !gm->isGameplay || Answered(*record) || data->train != trainAtHint_) {
        Hide();
        return;
    }
    Pulse();
    const Drags* drags = marked_ ? marked_->GetComponent<Drags>() : nullptr;
    FillOutlines(!(drags && drags->held()));
    PlaceOutlines(outlineSeats_);
}

bool UIHint::Answered(const MouseStatus& record) const {
    if (answer_.kind != HintFinder::Answer::Kind::TakeBack)
        return record.blockPlaced.size() != placementsAtHint_;
    return std::find(record.blockPlaced.begin(), record.blockPlaced.end(), marked_) ==
           record.blockPlaced.end();
}

void UIHint::Pulse() {
    clock_ += time().unscaledDeltaTime;
    // Runs from 1 up to 1 + pulseAmplitude and back. With the defaults 0.12 and 0.8, clock 0 gives
    // 1, 0.2 gives 1.06, 0.4 gives 1.12 and 0.8 gives 1 again.
    float s =
        1 + pulseAmplitude * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * clock_ / pulsePeriod));
    // Multiplies the saved scale, not the current one, or the growth would build up frame after
    // frame.
    for (size_t i = 0; i < markedPeople_.size(); ++i)
        markedPeople_[i]->transform().SetLocalScale(markedScales_[i] * s);
}

// The outlines are interface elements kept over the seats' screen points, sized by the seats' spacing
// on screen, so they follow the camera's pan and zoom.
void UIHint::PlaceOutlines(const std::vector<int>& seats) {
    GameManager* gm = GameManager::Instance();
    platform::Camera* cam = platform::Camera::main(scene());
    auto* overlay = outlines ? outlines->GetComponent<platform::RectTransform>() : nullptr;
    if (!gm || !cam || !overlay) return;
    Drops* first = gm->gridDrops[0];
    Drops* second = gm->gridDrops[1];
    // Stays 1 if either seat is missing or its point cannot be converted. Seats 80 local units
    // apart give 0.8.
    float scale = 1;
    if (first && second) {
        Vec3 a = cam->WorldToScreenPoint(first->transform().position());
        Vec3 b = cam->WorldToScreenPoint(second->transform().position());
        platform::Vec2 la, lb;
        if (overlay->ScreenPointToLocalPoint({a.x, a.y}, la) &&
            overlay->ScreenPointToLocalPoint({b.x, b.y}, lb))
            scale = std::fabs(lb.x - la.x) / 100.0f;  // an outline is built 100 units wide, a seat apart
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        Object* o = outline[i];
        if (!o) continue;
        // Outlines beyond the seat list, and seats outside 1..kCells such as 0, get no cell and
        // are hidden, so one call also clears leftovers of a larger group.
        Drops* cell = i < seats.size() && seats[i] >= 1 && seats[i] <= GameManager::kCells
                          ? gm->gridDrops[static_cast<size_t>(seats[i] - 1)]
                          : nullptr;
        o->SetActive(cell != nullptr);
        if (!cell) continue;
        Vec3 at = cam->WorldToScreenPoint(cell->transform().position());
        if (auto* rect = o->GetComponent<platform::RectTransform>())
            rect->SetPivotScreenPosition({at.x, at.y});
        o->transform().SetLocalScale({scale, scale, 1});
    }
}

}  // namespace game

/*
 * Turns HUD taps into game actions and mirrors the stage's state on screen. Update checks the
 * train number and whether undo can act each frame, while the star images change only through
 * StarCount and ResetStars. An undo must pass WhyNoUndo, then raises the penalty count, calls
 * GameManager and recounts the stars. The arrows walk `current` over the unplaced pieces; AddLast
 * saves it on a stack, from which RemoveLast restores it.
 */
#include "screens/UIGameplay.h"

#include <optional>
#include <string>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/MouseStatus.h"
#include "pieces/Drags.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/DimmedLook.h"
#include "screens/StarRating.h"
#include "screens/UIManager.h"
#include "stages/Json.h"
#include "stages/StageManager.h"

namespace game {
namespace {

void Click() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kClick);
}

Drags* PieceAt(const std::vector<platform::Object*>& pieces, int i) {
    return pieces[static_cast<size_t>(i)]->GetComponent<Drags>();
}

}  // namespace

// Listeners are added here and not in OnEnable, where each reopening would add another and one tap
// would act several times.
void UIGameplay::Start() {
    if (pause) pause->onClick.AddListener([this] { PauseGame(); });
    if (undo) undo->onClick.AddListener([this] { UndoButton(); });
    if (leftArrow) leftArrow->onClick.AddListener([this] { LeftButton(); });
    if (rightArrow) rightArrow->onClick.AddListener([this] { RightButton(); });
}

void UIGameplay::OnEnable() {
    if (timerText) timerText->gameObject().SetActive(false);
    if (rushHour) rushHour->SetActive(false);
    StageManager* stages = StageManager::Instance();
    if (currLevel && stages) currLevel->text = "Stage " + std::to_string(stages->currStage + 1);
    ShowTrain();
}

void UIGameplay::Update() {
    ShowTrain();
    if (auto* look = undo ? undo->gameObject().GetComponent<DimmedLook>() : nullptr)
        look->Show(!WhyNoUndo().empty());
    // Unscaled time lets the line expire even while the time scale is zero.
    if (noteLeft > 0) {
        noteLeft -= time().unscaledDeltaTime;
        if (noteLeft <= 0 && noteStrip) noteStrip->SetActive(false);
    }
}

// A second call replaces the text and restarts the full time, so lines never queue.
void UIGameplay::Say(const std::string& why) {
    if (!note || !noteStrip || why.empty()) return;
    note->text = why;
    noteStrip->SetActive(true);
    noteLeft = noteSeconds;
}

std::string UIGameplay::saidNow() const {
    return note && noteStrip && noteStrip->activeInHierarchy() ? note->text : std::string();
}

// The text changes only when the train does, so the label is not rebuilt every frame.
void UIGameplay::ShowTrain() {
    const int train = Json::Instance ? Json::Instance->train : 1;
    // shownTrain starts at 0, so train 1 also counts as a change and gets written the first time.
    if (!trainText || train == shownTrain) return;
    shownTrain = train;
    trainText->text = "Train " + std::to_string(train) + " of 3";
}

// Update stops with the screen, so the note is cleared here. The penalty counts go too, so a
// rating must read them before this runs.
void UIGameplay::OnDisable() {
    ResetStars();
    noteLeft = 0;
    if (noteStrip) noteStrip->SetActive(false);
}

void UIGameplay::ResetStars() {
    undoCount = 0;
    bumpCount = 0;
    star = 3;
    for (platform::Object* s : starCount)
        if (s) s->SetActive(true);
}

void UIGameplay::PauseGame() {
    AudioManager* audio = AudioManager::Instance();
    if (audio) audio->PlaySFX(AudioManager::kPause);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UIManager::kPaused);
    if (audio) audio->SwitchBGM(AudioManager::kMusic);
}

// The same test as the button's own: the look before the tap follows what the tap then does.
std::string UIGameplay::WhyNoUndo() const {
    MouseStatus* record = MouseStatus::Instance;
    GameManager* gm = GameManager::Instance();
    if (!record || !gm || record->moved < 1) return "Nothing to undo";
    if (!gm->canUndo || record->checkWin != record->moved) return "Wait for everyone to sit";
    return {};
}

void UIGameplay::UndoButton() {
    Click();
    MouseStatus* record = MouseStatus::Instance;
    GameManager* gm = GameManager::Instance();
    if (!record || !gm) return;
    if (std::string why = WhyNoUndo(); !why.empty()) {
        Say(why);
        return;
    }
    // WhyNoUndo has just required checkWin to equal moved and moved to be at least 1, so checkWin
    // cannot drop below 0 here.
    ++undoCount;
    --record->checkWin;
    gm->Undo();
    StarCount();
}

// Every caller raises the count by exactly one first, so the count meets t1 on its way up and the HUD
// shows two stars from there until the count reaches t2.
void UIGameplay::StarCount() {
    std::optional<StarThresholds> t = StarRating::OfStageInPlay();
    if (!t) return;
    // With thresholds 2, 3, 5: count 3 drops the third star, 4 matches neither test and keeps two,
    // 5 leaves one.
    if (undoCount == (*t)[1])
        star = 2;
    else if (undoCount >= (*t)[2])
        star = 1;
    if (star == 2 && starCount[2]) starCount[2]->SetActive(false);
    if (star == 1) {
        if (starCount[1]) starCount[1]->SetActive(false);
        if (starCount[2]) starCount[2]->SetActive(false);
    }
}

void UIGameplay::LeftButton() { Select(-1); }
void UIGameplay::RightButton() { Select(+1); }

void UIGameplay::Select(int step) {
    Click();
    // Up runs even when the guard below returns without a new selection.
    if (tempPiece) tempPiece->Up();
    MouseStatus* record = MouseStatus::Instance;
    if (!record || pieces.empty() || record->placed.size() >= pieces.size()) return;
    const int n = static_cast<int>(pieces.size());
    // Wraps at both ends: with 3 pieces, left from 0 gives 2 and right from 2 gives 0. The loop
    // relies on the guard above, which means a piece is still unplaced.
    do {
        current = step < 0 ? (current == 0 ? n - 1 : current - 1) : (current + 1 == n ? 0 : current + 1);
        tempPiece = PieceAt(pieces, current);
    } while (tempPiece && tempPiece->isPlaced);
    if (tempPiece) tempPiece->AnimVib();
}

void UIGameplay::AddLast() {
    // Saved before the early return, so the placement of the last piece also leaves an entry for
    // RemoveLast to pop.
    lastCurrent.push_back(current);
    MouseStatus* record = MouseStatus::Instance;
    if (!record || record->placed.size() >= pieces.size()) return;
    // Selects the first unplaced piece in spawn order, not the next one after `current`.
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        if (Drags* d = PieceAt(pieces, i); d && !d->isPlaced) {
            current = i;
            return;
        }
}

void UIGameplay::RemoveLast() {
    if (lastCurrent.empty()) return;
    current = lastCurrent.back();
    lastCurrent.pop_back();
}

}  // namespace game

#include "screens/UIManager.h"

#include <iterator>
#include <string>
#include <vector>

#include "ads/SDKController.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/SavedProgress.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/StageButton.h"
#include "screens/UIGameplay.h"
#include "screens/UIHint.h"
#include "screens/UIResult.h"
#include "screens/UISettings.h"
#include "screens/UIStageSelect.h"
#include "stages/StageManager.h"

namespace game {

using platform::Object;
using platform::Wait;

namespace {

void PlaySfx(int i) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(i);
}

void Show(Object* screen, bool on) {
    if (screen) screen->SetActive(on);
}

int StoredLevelClear(const platform::Scene& scene) {
    return SavedProgress::LevelClear(scene.store(), LevelManager::StageCount());
}

void ShowPromotion(bool on) {
    SDKController* sdk = SDKController::Instance();
    if (!sdk) return;
    if (on)
        sdk->ShowCPVideo();
    else
        sdk->HideCPVideo();
}

bool PrimaryPointerHeld(const platform::Input& in) {
    if (in.GetMouseButton(0)) return true;
    for (const platform::Touch& t : in.touches())
        if (t.phase != platform::TouchPhase::Ended && t.phase != platform::TouchPhase::Canceled) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- loading

Object* UIManager::LoadScreen(const char* name, bool keepActive) {
    Object* screen = scene().Instantiate(std::string(ui) + name, canvas ? &canvas->transform() : nullptr);
    if (screen && !keepActive) screen->SetActive(false);
    return screen;
}

// One screen per fixed step, so that boot spreads the building over several frames. A missing screen
// other than the loading screen ends the routine: the later steps build on the earlier screens.
platform::Routine UIManager::LoadUI() {
    loadingScreen = LoadScreen("Loading", true);
    co_await Wait::FixedStep();

    mainMenu = LoadScreen("MainMenu", false);
    if (!mainMenu) co_return;
    co_await Wait::FixedStep();

    stageSelect = LoadScreen("StageSelect", true);
    if (!stageSelect) co_return;
    uiStage = stageSelect->GetComponentInChildren<UIStageSelect>(true);
    co_await Wait::FixedStep();

    FillButtons();
    stageSelect->SetActive(false);
    co_await Wait::FixedStep();

    inGameMenu = LoadScreen("Gameplay", false);
    if (!inGameMenu) co_return;
    uiGameplay = inGameMenu->GetComponentInChildren<UIGameplay>(true);
    uiPaused = inGameMenu->transform().childCount() > 0 ? &inGameMenu->transform().GetChild(0)->gameObject()
                                                        : nullptr;
    co_await Wait::FixedStep();

    tutorial = LoadScreen("Tutorial", false);
    if (!tutorial) co_return;
    co_await Wait::FixedStep();

    paused = LoadScreen("Pause", false);
    if (!paused) co_return;
    co_await Wait::FixedStep();

    leaveConfirm = LoadScreen("LeaveConf", false);
    if (!leaveConfirm) co_return;
    co_await Wait::FixedStep();

    resultScreen = LoadScreen("Result", false);
    if (!resultScreen) co_return;
    uiResult = resultScreen->GetComponentInChildren<UIResult>(true);
    co_await Wait::FixedStep();

    ShowPromotion(true);
}

void UIManager::Init() { StartRoutine(LoadUI()); }
void UIManager::LoadingUI() { StartRoutine(LoadUI()); }

void UIManager::FillButtons() {
    LevelManager* levels = LevelManager::Instance();
    if (!levels || !uiStage) return;
    for (const Level& entry : levels->levelList) {
        // The stage select has a button per stage of the same files; an entry beyond its buttons (a
        // list the scene set by hand) has none.
        if (i >= static_cast<int>(uiStage->stages.size())) return;
        StageButton* b = uiStage->stages[static_cast<size_t>(i)];
        if (button.size() <= static_cast<size_t>(i)) button.resize(static_cast<size_t>(i) + 1, nullptr);
        button[static_cast<size_t>(i)] = b;
        if (b) {
            if (b->levelText) b->levelText->text = std::to_string(entry.levelText);
            b->level = entry.levelText;
            b->unlockedLevel = entry.levelText;
            if (auto* own = b->gameObject().GetComponent<platform::Button>())
                own->interactable = entry.isUnlock;
        }
        ++i;
    }
}

// ---------------------------------------------------------------- states

void UIManager::HideAds() {
    if (GameManager* gm = GameManager::Instance()) gm->HideBanner();
    ShowPromotion(false);
}

void UIManager::UIState(int state) {
    // What each state does with each screen ('s' shown, 'h' hidden, '.' left as it is), with the clock
    // and the ads. Hidden screens go before shown ones come, so a screen that wakes sees the others gone.
    struct Look {
        const char* screens;
        float timeScale;  ///< kKeepsTime: the state leaves the clock as it is
        bool hidesAds;
        bool restartsUnlocking;  ///< the next unlock pass starts again from the first button
        int promotion;           ///< 1 shows the promotion video, 0 hides it, -1 leaves it
    };
    static constexpr float kKeepsTime = -1;
    static constexpr Object* UIManager::*kScreens[] = {
        &UIManager::mainMenu,      &UIManager::inGameMenu,   &UIManager::leaveConfirm,
        &UIManager::loadingScreen, &UIManager::resultScreen, &UIManager::tutorial,
        &UIManager::paused,        &UIManager::stageSelect,  &UIManager::uiPaused};
    static constexpr Look kLooks[] = {
        //                menu, in-game, leave, loading, result, tutorial, paused, select, HUD resume
        /* kMainMenu     */ {"shhhhhhh.", 1, false, true, 1},
        /* kGameplay     */ {"hshhh.hhs", 1, true, true, -1},
        /* kResult       */ {"hhhhshhh.", 1, true, false, -1},
        /* kLeaveConfirm */ {"hhshhhhh.", 1, true, false, -1},
        /* kPaused       */ {"hshhh.sh.", 0, true, false, -1},
        /* kStageSelect  */ {"hhhhh.hs.", kKeepsTime, false, false, 0},
    };
    static_assert(std::size(kLooks) == kStageSelect + 1);
    static_assert([] {
        for (const Look& l : kLooks)
            if (std::char_traits<char>::length(l.screens) != std::size(kScreens)) return false;
        return true;
    }());
    if (state < kMainMenu || state > kStageSelect) return;
    const Look& look = kLooks[state];

    if (state == kStageSelect) {
        if (platform::Text* message = LockedStage(); message && message->transform().parent())
            message->transform().parent()->gameObject().SetActive(false);
        if (uiStage) {
            uiStage->starTotal = 0;
            uiStage->TotalStar();
            uiStage->StageSelectStar();
        }
        UnlockPass();
        if (StageManager* stages = StageManager::Instance()) stages->stageClear = StoredLevelClear(scene());
    }
    if (look.hidesAds) HideAds();
    // The tutorial's stage ends where the tutorial is put away.
    if (look.screens[5] == 'h') tutorialAgain = false;
    curState = state;
    if (look.restartsUnlocking) j = 0;
    if (look.timeScale != kKeepsTime) scene().time().timeScale = look.timeScale;
    if (state == kMainMenu)
        if (GameManager* gm = GameManager::Instance()) Show(gm->cameraMainMenu, true);
    for (char wanted : {'h', 's'})
        for (size_t i = 0; i < std::size(kScreens); ++i)
            if (look.screens[i] == wanted) Show(this->*kScreens[i], wanted == 's');
    if (state == kMainMenu) StopAllRoutines();
    if (look.promotion >= 0) ShowPromotion(look.promotion == 1);
}

// With "LevelClear" = n the buttons of positions 0..n open: the cleared stages and the next one. An
// entry once unlocked stays so for the run.
void UIManager::UnlockPass() {
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    for (Level& entry : levels->levelList) {
        // j counts on from where the last pass left it; a pass that would run past the list stops
        // there instead of reading beyond it. An entry without a button is still unlocked.
        if (j >= static_cast<int>(levels->levelList.size())) return;
        StageButton* b = stageButton(j);
        if (b) {
            Show(b->allStar, false);
            if (b->locked) b->locked->gameObject().SetActive(true);
            Show(b->selectPanel, false);
        }
        if (StoredLevelClear(scene()) >= j) {
            entry.isUnlock = true;
            if (b) {
                Show(b->allStar, true);
                if (b->locked) b->locked->gameObject().SetActive(false);
            }
        }
        if (b)
            if (auto* own = b->gameObject().GetComponent<platform::Button>())
                own->interactable = entry.isUnlock;
        ++j;
    }
}

void UIManager::LoadStages(int level) {
    PlaySfx(AudioManager::kClick);
    if (StageManager* stages = StageManager::Instance()) stages->currStage = level - 1;
    GameManager* gm = GameManager::Instance();
    if (gm) gm->StartGame();
    UIState(kGameplay);
    if (gm && gm->startDevice) {
        if (platform::KeyValueStore* store = scene().store()) store->SetInt("Tutorial", 1);
        Show(tutorial, true);
        isTutorial = true;
        tutorialAgain = true;
        gm->startDevice = false;
    }
}

void UIManager::DropRefused() {
    if (!tutorialAgain || curState != kGameplay || isTutorial) return;
    tutorialAgain = false;
    Show(tutorial, true);
    isTutorial = true;
}

// ---------------------------------------------------------------- per frame and pause

void UIManager::Update() {
    if (input().GetKeyDown(platform::Key::Back)) HandleBackKey();
    if (isTutorial && PrimaryPointerHeld(input())) {
        Show(tutorial, false);
        isTutorial = false;
    }
}

// The back key gives no pause sound and leaves the music alone, unlike the HUD's pause button
// and the pause screen's resume button.
void UIManager::HandleBackKey() {
    static constexpr int kBackTo[] = {kLeaveConfirm, kPaused, -1, kMainMenu, kGameplay, kMainMenu};
    // The hint's question is on top of play: the key declines it and goes no further.
    if (UIHint::Instance && UIHint::Instance->asking()) {
        UIHint::Instance->Decline();
        return;
    }
    // An open settings panel is on top of its screen: the key closes it and goes no further.
    if (canvas)
        for (UISettings* settings : canvas->GetComponentsInChildren<UISettings>())
            if (settings->gameObject().activeInHierarchy()) {
                settings->Close();
                return;
            }
    if (curState == kResult) {
        if (uiResult) uiResult->Next();
        return;
    }
    if (curState < 0 || curState > 5) return;
    PlaySfx(AudioManager::kClick);
    UIState(kBackTo[curState]);
}

void UIManager::OnApplicationPause(bool pausedNow) {
    GameManager* gm = GameManager::Instance();
    if (pausedNow && gm && gm->isGameplay) UIState(kPaused);
}

// ---------------------------------------------------------------- forwarders

void UIManager::SaveStar() {
    if (uiResult) uiResult->SaveStar();
}
// Only a bump comes this way (undos raise the count themselves), so it is also counted as a bump.
void UIManager::PlusUndo() {
    if (!uiGameplay) return;
    ++uiGameplay->undoCount;
    ++uiGameplay->bumpCount;
}
void UIManager::StarCountGameplay() {
    if (uiGameplay) uiGameplay->StarCount();
}
int UIManager::UndoCount() const { return uiGameplay ? uiGameplay->undoCount : 0; }
void UIManager::ResultScreen(bool act) { Show(resultScreen, act); }
void UIManager::ShowConfirmation() { Show(leaveConfirm, true); }
void UIManager::CloseConfirmation() { Show(leaveConfirm, false); }
void UIManager::UIPause() { Show(uiPaused, false); }
void UIManager::DeactiveLoading() { Show(loadingScreen, false); }
platform::Text* UIManager::LockedStage() const { return uiStage ? uiStage->lockedStage : nullptr; }

StageButton* UIManager::stageButton(int index) const {
    return index >= 0 && index < static_cast<int>(button.size()) ? button[static_cast<size_t>(index)]
                                                                 : nullptr;
}

}  // namespace game

#pragma once
// The screen manager: loads the screen templates at boot, switches screens by numbered states (0 main
// menu, 1 gameplay, 2 result, 3 leave confirmation, 4 paused, 5 stage select), handles the back key and
// the application pause, starts a stage by number, and forwards to the HUD and the result screen.
//
// Screens are only ever shown and hidden through UIState, because each state also decides the banner,
// the promotion video, the tutorial and the time scale. A switch made before the loading routine has
// made a screen skips that screen. Main thread.

#include <array>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/routine/Routine.h"

namespace platform {
class Object;
class Text;
}  // namespace platform

namespace game {

class StageButton;
class UIGameplay;
class UIResult;
class UIStageSelect;

class UIManager : public Singleton<UIManager> {
public:
    static constexpr const char* ui = "Prefabs/UI/";
    enum State {
        kMainMenu = 0,
        kGameplay = 1,
        kResult = 2,
        kLeaveConfirm = 3,
        kPaused = 4,
        kStageSelect = 5
    };

    UIGameplay* uiGameplay = nullptr;  ///< the HUD (loading routine)

private:
    UIResult* uiResult = nullptr;
    platform::Object* uiPaused = nullptr;  ///< the HUD's first child; shown whenever play resumes

public:
    UIStageSelect* uiStage = nullptr;
    platform::Object* loadingScreen = nullptr;
    platform::Object* mainMenu = nullptr;
    platform::Object* tutorial = nullptr;
    platform::Object* inGameMenu = nullptr;
    platform::Object* resultScreen = nullptr;
    platform::Object* leaveConfirm = nullptr;
    platform::Object* paused = nullptr;
    platform::Object* stageSelect = nullptr;

private:
    std::vector<StageButton*> button;  ///< stage buttons in stage-list order, one per listed stage

public:
    platform::Object* canvas = nullptr;  ///< parent of every screen (scene)
    bool isTutorial = false;             ///< the tutorial overlay is up and waits for a touch
    bool tutorialAgain = false;  ///< the tutorial's stage: its first refused drop shows the hand again

    /// Switches to a screen state; values outside 0..5 do nothing.
    void UIState(int state);
    /// Starts stage `level` (1-based) and switches to gameplay; shows the tutorial once per device.
    void LoadStages(int level);
    /// The screen-loading routine; boot starts it on this component (StartRoutine(LoadUI())).
    platform::Routine LoadUI();
    /// Start the same routine; kept for bindings.
    void Init();
    void LoadingUI();

    /// The back key, then the tutorial's dismissal by any held touch.
    void Update() override;
    /// Going to the background while pieces are being placed pauses the game.
    void OnApplicationPause(bool pausedNow) override;

    /// A drop was refused and its group sent home; in the tutorial's stage, the first brings the
    /// tutorial back, so the hand shows the short move again.
    void DropRefused();

    // Forwarders and accessors.
    void SaveStar();
    void PlusUndo();
    void StarCountGameplay();
    int UndoCount() const;
    void ResultScreen(bool act);
    void ShowConfirmation();
    void CloseConfirmation();
    platform::Object* UIRes() const { return resultScreen; }
    void UIPause();
    platform::Object* Pause() const { return uiPaused; }
    void DeactiveLoading();
    /// The stage select's locked-stage message label; nullptr before it is loaded.
    platform::Text* LockedStage() const;

    int currentState() const { return curState; }
    UIResult* resultComponent() const { return uiResult; }
    StageButton* stageButton(int index) const;

private:
    /// A copy of "Prefabs/UI/<name>" under the canvas; nullptr when the template is missing.
    platform::Object* LoadScreen(const char* name, bool keepActive);
    void FillButtons();
    void UnlockPass();
    void HideAds();
    void HandleBackKey();

    int curState = 0;
    int j = 0;  ///< unlock pass's button index (states 0 and 1 reset it)
    int i = 0;  ///< next free slot of `button`
};

}  // namespace game

#pragma once
// The stage select's logic: the star total, each stage's earned stars, the way back to the main menu and
// the jump to the next stage to play. The screen manager refreshes it each time it opens the screen.
// The jump turns the page through the page snapper, so its page, its arrows and its glide stay true.
//
// Stars are read from the store's "Level<n>" keys. A stage's earned-star images are found by position:
// child s of panelStage[0] is stage s + 1, its child 2 holds the three star slots in star order, and
// child 0 of each slot is the earned star. Main thread.

#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Button;
class Object;
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class ScrollSnapping;
class StageButton;

class UIStageSelect : public platform::Component {
public:
    platform::Button* mainMenu = nullptr;             ///< back to the main menu (template)
    platform::Button* goToCurrrentStage = nullptr;    ///< brings the next stage to play into view (template)
    platform::RectTransform* contentPanel = nullptr;  ///< the scrolled content (template)
    platform::Text* totalStar = nullptr;              ///< shows starTotal (template)
    platform::Text* lockedStage = nullptr;      ///< the locked message; its parent is the panel (template)
    std::vector<StageButton*> stages;           ///< one button per stage, in stage order (template)
    std::vector<platform::Object*> panelStage;  ///< [0]: holds the stage buttons; then the pages (template)
    ScrollSnapping* scroller = nullptr;         ///< the page snapper of the scrolled view (template)

private:
    platform::Object* currentStage = nullptr;  ///< the button of the next stage to play

public:
    int starTotal = 0;

    void Start() override;

    void MainMenu();
    void GoToCurrentStage();
    /// Adds the stars of the cleared stages and the next one to starTotal and shows it.
    void TotalStar();
    /// Shows each stage's earned stars from its stored rating.
    void StageSelectStar();
    void SetCurreentStage(platform::Object* stage) { currentStage = stage; }
    platform::Object* current() const { return currentStage; }

    /// The earned-star image of slot `k` (0..2) of stage index `s` (0..stages.size() - 1); nullptr when
    /// absent.
    platform::Object* EarnedStar(int s, int k) const;
};

}  // namespace game

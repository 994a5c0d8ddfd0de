#pragma once
// The gameplay HUD's logic: the stage number, three stars, pause, undo and the two arrows that choose
// the piece the on-screen joystick moves. It also holds the stage's penalty count `undoCount`, from
// which the HUD's stars and the result screen's rating are worked out, and `bumpCount`, the part of it
// that bumps gave, so that the result can say which cost the stars. A line under the stage number
// says which of the three trains is at the platform.

#include <array>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Button;
class Object;
class Text;
}  // namespace platform

namespace game {

class Drags;

class UIGameplay : public platform::Component {
public:
    platform::Button* pause = nullptr;  ///< (template)
    platform::Button* undo = nullptr;
    platform::Button* leftArrow = nullptr;
    platform::Button* rightArrow = nullptr;
    std::array<platform::Object*, 3> starCount{};  ///< the three star images, first to third
    int undoCount = 0;                             ///< penalty count of the stage in play
    int bumpCount = 0;  ///< the part of undoCount that bumps gave (the rest are undos)
    platform::Text* timerText = nullptr;
    platform::Text* currLevel = nullptr;
    platform::Object* rushHour = nullptr;
    platform::Text* trainText = nullptr;    ///< which of the stage's three trains is at the platform
    platform::Text* note = nullptr;         ///< a short line: why a tapped control cannot act (template)
    platform::Object* noteStrip = nullptr;  ///< what shows and hides with the line (template)
    float noteSeconds = 1.5f;               ///< how long the line stays, in real seconds
    int current = 0;                        ///< index in `pieces` of the selected piece
    std::vector<platform::Object*> pieces;  ///< the train's spawned pieces, in spawn order
    std::vector<int> lastCurrent;           ///< `current` at each placement by release
    Drags* tempPiece = nullptr;             ///< the piece last selected with an arrow

    void Start() override;
    /// Keeps the train line in step with the stage cycle's train number.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    void PauseGame();
    void UndoButton();
    /// Why undo cannot act now, empty when it can: it is dimmed while it cannot.
    std::string WhyNoUndo() const;
    /// Shows `why` in the short line for `noteSeconds`.
    void Say(const std::string& why);
    bool saying() const { return noteLeft > 0; }
    /// The line shown now, empty when none shows.
    std::string saidNow() const;
    void LeftButton();
    void RightButton();
    /// Recomputes the shown stars from `undoCount` and the stage's thresholds; stars only go down.
    void StarCount();
    void AddLast();
    void RemoveLast();
    /// A fresh stage: no penalties, three stars (also when the gameplay screen closes).
    void ResetStars();

    int shownStars() const { return star; }

private:
    void Select(int step);
    void ShowTrain();
    int star = 3;
    int shownTrain = 0;
    float noteLeft = 0;
};

}  // namespace game

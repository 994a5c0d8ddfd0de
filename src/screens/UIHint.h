#pragma once
// The hint button of the gameplay HUD. A press while play is open, no group is held and nobody walks
// asks the hint finder from the train as it stands: the taken seats (bystanders and seated groups), the
// placements in the record and the groups still waiting. A seating shows one waiting group pulsing and
// an outline of its people on the seats it should take; no seating shows a short line and marks the
// seated group to take back. A drop hint goes at the next placement or take-back; a take-back hint once
// its marked group is off the train (picking it up takes it and every later group back at no cost, where
// each undo press costs a penalty); either when play closes.
//
// The first hint of a stage is free; a later one first asks whether the player will watch a short
// video, then plays a rewarded ad and shows when the reward is earned. An ad closed before its reward
// gives nothing; a yes while the next ad still loads waits for it, saying so; only a network that had
// no ad to give (a failed load or show) gives the hint free. Hints cost no star; `hintsUsed` counts
// them for the result screen. While the button cannot act it looks dimmed, and a tap on it says why.
// Main thread.
//
// The outlines lie over the scene; while the marked group is held they are drawn hollow (their edges
// only), so its previews' look on the hinted seats (green with a tick, or a cross) shows through.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "pieces/HintFinder.h"
#include "pieces/PieceFootprints.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
class Graphic;
class Object;
class Text;
}  // namespace platform

namespace game {

class MouseStatus;

class UIHint : public platform::Component {
public:
    static inline UIHint* Instance = nullptr;

    platform::Button* button = nullptr;    ///< the hint button (template)
    platform::Object* adMark = nullptr;    ///< on the button once the free hint is spent (template)
    platform::Text* line = nullptr;        ///< the short line of a hint without a seating (template)
    platform::Object* outlines = nullptr;  ///< parent of the person outlines, one screen overlay (template)
    platform::Object* question = nullptr;  ///< the paid hint's question, over the HUD (template)
    platform::Text* questionText = nullptr;
    platform::Button* watch = nullptr;                                     ///< yes: play the video (template)
    platform::Button* decline = nullptr;                                   ///< no: back to play (template)
    std::array<platform::Object*, PieceFootprints::kMaxPeople> outline{};  ///< one per person (template)
    float pulseAmplitude = 0.12f;  ///< fraction of a person's size added at the peak of the pulse
    float pulsePeriod = 0.8f;      ///< seconds per pulse, on real time

    int hintsUsed = 0;  ///< hints shown since the stage began

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    /// A stage begins: the free hint is back and the count starts at 0. Called by the stage cycle.
    void BeginStage();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// The button: gives, or buys with a rewarded ad, a hint when one may be asked now.
    void HintButton();
    /// The question's two answers; the back key declines too.
    void Watch();
    void Decline();
    /// Play is open, nothing is held, nobody walks, no hint shows and no ad for one is asked or playing.
    bool CanAsk() const;
    /// Why the button cannot act now, for the short line a tap on it shows; empty when it can.
    std::string WhyNot() const;
    /// The finder's answer from the current state of the train.
    HintFinder::Answer Ask() const;

    bool showing() const { return showing_; }
    bool buying() const { return buying_; }
    bool asking() const { return asking_; }
    /// The player said yes and the ad is still loading.
    bool waitingForAd() const { return waitingForAd_; }
    bool freeHintLeft() const { return !freeUsed_; }
    const HintFinder::Answer& shown() const { return answer_; }
    /// The group the shown hint marks: the one to move, or the seated one to take back.
    platform::Object* markedPiece() const { return marked_; }
    /// Hides the hint and restores the marked group's people.
    void Hide();

    static constexpr const char* kQuestion = "Watch a short video for a hint?";
    static constexpr const char* kLoading = "Loading the video...";

private:
    void Give();
    void Buy();
    void CloseQuestion();
    void FollowTheAd();
    void Show(const HintFinder::Answer& answer);
    void MarkPiece(platform::Object* piece);
    void PlaceOutlines(const std::vector<int>& seats);
    /// Hollow while the marked group is held, filled as built otherwise.
    void FillOutlines(bool filled);
    void Pulse();
    /// The train has moved on from the state the shown hint answered.
    bool Answered(const MouseStatus& record) const;

    bool showing_ = false;
    bool buying_ = false;
    bool asking_ = false;
    bool waitingForAd_ = false;
    bool freeUsed_ = false;
    HintFinder::Answer answer_;
    platform::Object* marked_ = nullptr;
    std::vector<platform::Object*> markedPeople_;
    std::vector<platform::Vec3> markedScales_;
    std::vector<int> outlineSeats_;
    std::vector<std::pair<platform::Graphic*, platform::Color>> outlineFills_;  ///< as built
    size_t placementsAtHint_ = 0;
    int trainAtHint_ = 0;
    float clock_ = 0;
};

}  // namespace game

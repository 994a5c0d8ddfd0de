/*
 * Turns a simulated tap into a readable drop. Ask clears the last result, taps through the input
 * queue, polls the hint frame by frame, then copies its answer into slot_ and seats_. The steps
 * share failure_: Tap sets it, and Ask stops as soon as it is non-empty.
 */
#include "app/HintPilot.h"

#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIHint.h"

namespace app {

using game::UIHint;
using platform::Routine;
using platform::Wait;

Routine HintPilot::Frames(int n) {
    for (int i = 0; i < n; ++i) co_await Wait::NextFrame();
}

Routine HintPilot::Tap(platform::Button* button) {
    auto* rect = button ? button->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) {
        failure_ = "the HUD has no hint button";
        co_return;
    }
    // The move gets a frame of its own before the press, and the button stays down for two frames
    // before the release.
    platform::Input& input = owner_.input();
    input.InjectMouseMove(rect->screenRect().center());
    co_await owner_.StartRoutine(Frames(1));
    input.InjectMouseButton(0, true);
    co_await owner_.StartRoutine(Frames(2));
    input.InjectMouseButton(0, false);
    co_await owner_.StartRoutine(Frames(2));
}

Routine HintPilot::Ask() {
    failure_.clear();
    slot_ = -1;
    seats_.clear();
    co_await owner_.StartRoutine(Tap(UIHint::Instance ? UIHint::Instance->button : nullptr));
    if (!failure_.empty()) co_return;
    // A null Instance never gets this far: it hands Tap a null button, which sets failure_.
    UIHint& hint = *UIHint::Instance;
    // A paid hint asks first: a player who came for it says yes.
    if (hint.asking()) co_await owner_.StartRoutine(Tap(hint.watch));
    if (!failure_.empty()) co_return;
    const platform::Time& clock = owner_.time();
    // Real time runs on even at time scale 0, so the wait is bounded: begun at 12 s, it gives up
    // at 32 s.
    const double until = clock.realtimeSinceStartup + kAnswerSeconds;
    auto* network = owner_.scene().GetSystem<platform::SimulatedAdNetwork>();
    while (!hint.showing() && clock.realtimeSinceStartup < until) {
        // A player watches the rewarded ad to its end, then closes it; the hint follows the reward.
        if (network && network->showing() == platform::SimulatedAdNetwork::Showing::Rewarded &&
            network->rewardedSecondsLeft() <= 0)
            network->CloseShownAd();
        // With no purchase, ad or hint left there is nothing to wait for, so it leaves before the
        // deadline.
        if (!hint.buying() && !hint.waitingForAd() && !hint.showing()) break;
        co_await Wait::NextFrame();
    }
    co_await owner_.StartRoutine(Frames(2));  // the reward's callback runs in a frame of its own
    if (!hint.showing()) {
        failure_ = hint.buying() ? "the hint's ad never ended" : "the hint button gave no hint";
        co_return;
    }
    const game::HintFinder::Answer& answer = hint.shown();
    if (answer.kind != game::HintFinder::Answer::Kind::Drop) {
        failure_ = "the hint found no seating from here";
        co_return;
    }
    // Reached only with a drop in hand; after a failure slot_ stays -1 and seats_ empty.
    slot_ = answer.slot;
    seats_ = answer.seats;
}

}  // namespace app

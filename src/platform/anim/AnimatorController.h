#pragma once
// The shape of an animator, shared read-only by every animator built from it (all the people of the
// pool share one): named states with their clips, trigger transitions and exits at the end of a clip.
// Names are resolved when used, so states and transitions may be added in any order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace platform {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  ///< null: the state poses nothing and never ends
    float speed = 1;     ///< clip seconds per second of animator time [Limit: >= 0; negative counts as 0]
    std::string exitTo;  ///< entered when the one-shot clip ends; empty: the last pose stays
    /// While this state's one-shot clip runs, a requested state (Play, or a trigger transition) waits
    /// and starts when the clip ends: the departure must be seen in full before the next arrival.
    bool holdsRequests = false;
};

struct AnimatorTransition {
    std::string from;     ///< a state name, or AnimatorController::kAnyState
    std::string trigger;  ///< the trigger that takes it (and is used up by it)
    std::string to;       ///< the state it enters, from the clip's start
    /// For a transition from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = true;
};

class AnimatorController {
public:
    static constexpr std::string_view kAnyState = "Any State";

    /// The first state added is the default until SetDefaultState names another. A state with the name
    /// of an earlier one replaces it.
    AnimatorController& AddState(AnimatorState state);
    /// Transitions are tried in the order added, those from any state before those from the current one.
    AnimatorController& AddTransition(AnimatorTransition transition);
    AnimatorController& SetDefaultState(std::string_view name);

    /// Index of the state, -1 when there is none of that name.
    int FindState(std::string_view name) const;
    const AnimatorState& state(int index) const { return states_.at(static_cast<size_t>(index)); }
    int stateCount() const { return static_cast<int>(states_.size()); }
    /// The state named by SetDefaultState, else the first one; -1 when the controller has no states.
    int defaultState() const;
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultName_;
};

}  // namespace platform

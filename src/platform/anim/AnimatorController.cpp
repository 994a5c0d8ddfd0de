/*
 * Collects states and transitions and resolves state names to indices by linear search. States are
 * appended or replaced in place, so an index once found keeps meaning the same name.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace platform {

AnimatorController& AnimatorController::AddState(AnimatorState state) {
    state.speed = std::max(0.0f, state.speed);
    if (int i = FindState(state.name); i >= 0) {
        states_[static_cast<size_t>(i)] = std::move(state);
        return *this;
    }
    if (defaultName_.empty()) defaultName_ = state.name;
    states_.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    defaultName_ = name;
    return *this;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::defaultState() const {
    int i = FindState(defaultName_);
    // An unknown default name falls back to state 0; with no states the result is -1, and the
    // animator enters nothing.
    return i >= 0 || states_.empty() ? i : 0;
}

}  // namespace platform

// The agent's settings that hold for every crowd backend (Detour on the desktop, the navigation module in
// the browser): each is clamped to its limit, then handed to the backend's ApplyParams.

#include <algorithm>

#include "platform/nav/NavAgent.h"

namespace platform {

void NavAgent::SetSpeed(float unitsPerSecond) {
    speed_ = std::max(0.0f, unitsPerSecond);
    ApplyParams();
}

void NavAgent::SetAcceleration(float unitsPerSecondSquared) {
    acceleration_ = std::max(0.0f, unitsPerSecondSquared);
    ApplyParams();
}

void NavAgent::SetStoppingDistance(float units) { stoppingDistance_ = std::max(0.0f, units); }

void NavAgent::SetRadius(float units) {
    radius_ = std::max(0.01f, units);
    ApplyParams();
}

void NavAgent::SetHeight(float units) {
    height_ = std::max(0.01f, units);
    ApplyParams();
}

}  // namespace platform

// The navigation world's bookkeeping that holds for every backend (Detour on the desktop, the navigation
// module in the browser): which agents and obstacles take part, building on first need, and the one
// warning when the crowd is full.

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"

namespace platform {

bool NavWorld::EnsureBuilt() {
    if (built_) return true;
    if (buildTried_) return false;
    return Build();
}

// ---------------------------------------------------------------- registry

void NavWorld::Register(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    if (built_) agent.Place(agent.transform().position());
}

void NavWorld::Unregister(NavAgent& agent) {
    agent.Unplace();
    agent.ForgetPath();
    std::erase(agents_, &agent);
}

void NavWorld::Register(NavObstacle& obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) != obstacles_.end()) return;
    obstacles_.push_back(&obstacle);
}

void NavWorld::Unregister(NavObstacle& obstacle) {
    obstacle.Uncut(built_ ? mesh_.get() : nullptr);
    std::erase(obstacles_, &obstacle);
}

void NavWorld::WarnCrowdFull() {
    if (!warnedCrowdFull_)
        Log::Warn("navigation: the crowd is full ({} agents); further agents stay off the mesh",
                  settings_.maxAgents);
    warnedCrowdFull_ = true;
}

}  // namespace platform

// What the navigation world does the same way on every backend (Detour on the desktop, the navigation
// module in the browser): which agents and obstacles take part, building on first need, the one warning
// when the crowd is full, the frame's order of steps and its counts. NavWorld.cpp and NavWorld_web.cpp
// hold the rest.

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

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

NavWorld::NavWorld(Scene& scene, NavSettings settings)
    : scene_(scene), settings_(settings), mesh_(std::make_unique<NavTileMesh>(settings)) {}

void NavWorld::TrackObstacles() {
    for (NavObstacle* o : obstacles_)
        if (o->isCarving()) o->Refresh(*mesh_);
    FlushObstacles();
}

void NavWorld::Animate() {
    if (!built_ && agents_.empty() && obstacles_.empty()) return;  // nothing uses navigation yet
    if (!EnsureBuilt()) return;
    TrackObstacles();
    for (NavAgent* a : agents_) a->BeforeStep(meshChanged_);
    meshChanged_ = false;
    float seconds = scene_.time().deltaTime;
    if (seconds > 0) StepCrowd(seconds);
    for (NavAgent* a : agents_) a->WriteTransform();
}

int NavWorld::agentsOnMesh() const {
    return static_cast<int>(
        std::count_if(agents_.begin(), agents_.end(), [](NavAgent* a) { return a->crowdIndex_ >= 0; }));
}

int NavWorld::carvingObstacles() const {
    return static_cast<int>(
        std::count_if(obstacles_.begin(), obstacles_.end(), [](NavObstacle* o) { return o->isCarving(); }));
}

int NavWorld::tileCount() const { return built_ ? mesh_->tileCount() : 0; }

}  // namespace platform

// What the navigation world does the same way on every backend (Detour on the desktop, the navigation
// module in the browser): building the mesh and its crowd, cutting obstacles, which agents and obstacles
// take part, building on first need, the one warning when the crowd is full, the frame's order of steps
// and its counts. NavWorld.cpp and NavWorld_web.cpp hold the backend itself: making and dropping the
// crowd, one crowd update, the nearest point on the mesh.

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavTileMesh.h"
#include "platform/nav/NavWalkable.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {

NavWorld::~NavWorld() {
    for (NavAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->world_ = nullptr;
    }
    for (NavObstacle* o : obstacles_) {
        o->handle_ = 0;
        o->world_ = nullptr;
    }
    DropCrowd();
}

// ---------------------------------------------------------------- building

bool NavWorld::Build() {
    buildTried_ = true;
    ++meshVersion_;
    for (NavAgent* a : agents_) {
        a->Unplace();
        a->ForgetPath();
    }
    for (NavObstacle* o : obstacles_) o->Uncut(nullptr);  // the old tile cache goes with its obstacles
    DropCrowd();
    built_ = false;

    NavGeometry geometry;
    for (NavWalkable* w : scene_.FindObjectsOfType<NavWalkable>())
        w->AppendTo(geometry, settings_.agentMaxSlope);
    if (!mesh_->Build(geometry)) return false;
    if (!MakeCrowd()) {
        Log::Error("navigation: the crowd could not be made");
        return false;
    }
    built_ = true;

    FlushObstacles();
    meshChanged_ = false;
    for (NavAgent* a : agents_) a->Place(a->transform().position());
    return true;
}

// ---------------------------------------------------------------- obstacles

void NavWorld::FlushObstacles() {
    if (!built_) return;
    for (NavObstacle* o : obstacles_)
        if (!o->isCarving() && !o->Refresh(*mesh_) && !warnedObstaclesFull_) {
            Log::Warn("navigation: more than {} obstacles; '{}' is not cut out", settings_.maxObstacles,
                      o->gameObject().name);
            warnedObstaclesFull_ = true;
        }
    if (mesh_->Flush()) {
        meshChanged_ = true;
        ++meshVersion_;
    }
}

// ---------------------------------------------------------------- the frame

// In steps of at most kMaxCrowdStep: stopped agents are held before each and settled after it.
void NavWorld::StepCrowd(float seconds) {
    int steps = static_cast<int>(std::ceil(seconds / kMaxCrowdStep));
    float step = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        for (NavAgent* a : agents_) a->HoldIfStopped();
        UpdateCrowd(step);
        for (NavAgent* a : agents_) a->AfterStep();
    }
}

// ---------------------------------------------------------------- queries

std::optional<Vec3> NavWorld::SamplePosition(Vec3 point, float maxDistance) {
    if (!EnsureBuilt()) return std::nullopt;
    FlushObstacles();
    std::optional<Vec3> found = Nearest(point, maxDistance);
    if (!found || Vec3::Distance(*found, point) > maxDistance) return std::nullopt;
    return found;
}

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

// NavWorld in the browser: the same steps of the frame as the desktop's, with the crowd and the mesh
// queries in the navigation module (web/nav.js). crowd_ carries the module's mesh id.
#ifdef __EMSCRIPTEN__

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavBridge_web.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavTileMesh.h"
#include "platform/nav/NavWalkable.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

constexpr int kQueryNodes = 2048;
constexpr float kMaxCrowdStep = 0.05f;  // seconds; longer frames are split so fast agents keep to corners

}  // namespace

NavWorld::~NavWorld() {
    for (NavAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->world_ = nullptr;
    }
    for (NavObstacle* o : obstacles_) {
        o->handle_ = 0;
        o->world_ = nullptr;
    }
}

// ---------------------------------------------------------------- building

bool NavWorld::Build() {
    buildTried_ = true;
    for (NavAgent* a : agents_) {
        a->Unplace();
        a->ForgetPath();
    }
    for (NavObstacle* o : obstacles_) o->Uncut(nullptr);  // the old tile cache goes with its obstacles
    crowd_ = nullptr;
    query_ = nullptr;
    built_ = false;

    NavGeometry geometry;
    for (NavWalkable* w : scene_.FindObjectsOfType<NavWalkable>())
        w->AppendTo(geometry, settings_.agentMaxSlope);
    if (!mesh_->Build(geometry)) return false;

    const int id = navweb::MeshId(mesh_->navMesh());
    const NavSettings::Avoidance& a = settings_.avoidance;
    const float avoidance[5] = {a.velocityBias, static_cast<float>(a.divisions), static_cast<float>(a.rings),
                                static_cast<float>(a.depth), a.lookAhead};
    if (!nav_crowd_create(id, std::max(1, settings_.maxAgents), settings_.maxAgentRadius, kQueryNodes,
                          avoidance)) {
        Log::Error("navigation: the crowd could not be made");
        return false;
    }
    crowd_ = navweb::CrowdHandle(id);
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
    if (mesh_->Flush()) meshChanged_ = true;
}

// ---------------------------------------------------------------- the frame

void NavWorld::StepCrowd(float seconds) {
    int steps = static_cast<int>(std::ceil(seconds / kMaxCrowdStep));
    float step = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        for (NavAgent* a : agents_) a->HoldIfStopped();
        nav_crowd_update(navweb::CrowdId(crowd_), step);
        for (NavAgent* a : agents_) a->AfterStep();
    }
}

// ---------------------------------------------------------------- queries

const dtQueryFilter* NavWorld::filter() const { return nullptr; }  // the module keeps the crowd's own

bool NavWorld::Snap(Vec3 point, Vec3& onMesh, unsigned& polygon) const {
    if (!built_) return false;
    float nearest[3];
    polygon = nav_nearest(navweb::CrowdId(crowd_), point.x, point.y, point.z, kSnapReach, kSnapReach,
                          kSnapReach, nearest);
    if (polygon == 0) return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

std::optional<Vec3> NavWorld::SamplePosition(Vec3 point, float maxDistance) {
    if (!EnsureBuilt()) return std::nullopt;
    FlushObstacles();
    float nearest[3];
    if (nav_nearest(navweb::CrowdId(crowd_), point.x, point.y, point.z, maxDistance, maxDistance, maxDistance,
                    nearest) == 0)
        return std::nullopt;
    Vec3 found{nearest[0], nearest[1], nearest[2]};
    if (Vec3::Distance(found, point) > maxDistance) return std::nullopt;
    return found;
}

std::vector<Vec3> NavWorld::FindPath(Vec3 from, Vec3 to) {
    std::vector<Vec3> corners;
    if (!EnsureBuilt()) return corners;
    FlushObstacles();
    float points[kMaxPathCorners * 3];
    const int count = nav_find_path(navweb::CrowdId(crowd_), from.x, from.y, from.z, to.x, to.y, to.z,
                                    kSnapReach, points, kMaxPathCorners);
    for (int i = 0; i < count; ++i) corners.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
    return corners;
}

}  // namespace platform

#endif

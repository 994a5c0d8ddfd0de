#include "platform/nav/NavWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/log/Log.h"
#include "platform/nav/CrowdAvoidance.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavTileMesh.h"
#include "platform/nav/NavWalkable.h"
#include "platform/scene/Scene.h"

namespace platform {

static_assert(std::is_same_v<dtPolyRef, unsigned>, "NavWorld passes polygon references as unsigned");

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
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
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
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    crowd_ = nullptr;
    query_ = nullptr;
    built_ = false;

    NavGeometry geometry;
    for (NavWalkable* w : scene_.FindObjectsOfType<NavWalkable>())
        w->AppendTo(geometry, settings_.agentMaxSlope);
    if (!mesh_->Build(geometry)) return false;

    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!query_ || dtStatusFailed(query_->init(mesh_->navMesh(), kQueryNodes)) || !crowd_ ||
        !crowd_->init(std::max(1, settings_.maxAgents), settings_.maxAgentRadius, mesh_->navMesh())) {
        Log::Error("navigation: the crowd could not be made");
        return false;
    }
    const dtObstacleAvoidanceParams avoidance =
        CrowdAvoidance(settings_.avoidance, *crowd_->getObstacleAvoidanceParams(0));
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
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

void NavWorld::StepCrowd(float seconds) {
    int steps = static_cast<int>(std::ceil(seconds / kMaxCrowdStep));
    float step = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        for (NavAgent* a : agents_) a->HoldIfStopped();
        crowd_->update(step, nullptr);
        for (NavAgent* a : agents_) a->AfterStep();
    }
}

// ---------------------------------------------------------------- queries

const dtQueryFilter* NavWorld::filter() const { return crowd_ ? crowd_->getFilter(0) : nullptr; }

bool NavWorld::Snap(Vec3 point, Vec3& onMesh, unsigned& polygon) const {
    if (!built_) return false;
    const float center[3] = {point.x, point.y, point.z};
    const float reach[3] = {kSnapReach, kSnapReach, kSnapReach};
    float nearest[3];
    polygon = 0;
    if (dtStatusFailed(query_->findNearestPoly(center, reach, filter(), &polygon, nearest)) || polygon == 0)
        return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

std::optional<Vec3> NavWorld::SamplePosition(Vec3 point, float maxDistance) {
    if (!EnsureBuilt()) return std::nullopt;
    FlushObstacles();
    const float center[3] = {point.x, point.y, point.z};
    const float reach[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    dtPolyRef polygon = 0;
    if (dtStatusFailed(query_->findNearestPoly(center, reach, filter(), &polygon, nearest)) || polygon == 0)
        return std::nullopt;
    Vec3 found{nearest[0], nearest[1], nearest[2]};
    if (Vec3::Distance(found, point) > maxDistance) return std::nullopt;
    return found;
}

std::vector<Vec3> NavWorld::FindPath(Vec3 from, Vec3 to) {
    std::vector<Vec3> corners;
    if (!EnsureBuilt()) return corners;
    FlushObstacles();
    Vec3 start, end;
    unsigned startPoly = 0, endPoly = 0;
    if (!Snap(from, start, startPoly) || !Snap(to, end, endPoly)) return corners;
    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    if (dtStatusFailed(query_->findPath(startPoly, endPoly, s, e, filter(), polys, &polyCount, kMaxPolys)) ||
        polyCount == 0)
        return corners;
    float points[kMaxPathCorners * 3];
    int count = 0;
    if (dtStatusFailed(query_->findStraightPath(s, e, polys, polyCount, points, nullptr, nullptr, &count,
                                                kMaxPathCorners, 0)))
        return corners;
    for (int i = 0; i < count; ++i) corners.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
    return corners;
}

bool NavWorld::HasFreeSlotBelow(int index) const {
    for (int i = 0; i < index; ++i)
        if (!crowd_->getAgent(i)->active) return true;
    return false;
}

const dtNavMesh* NavWorld::navMesh() const { return built_ ? mesh_->navMesh() : nullptr; }

}  // namespace platform

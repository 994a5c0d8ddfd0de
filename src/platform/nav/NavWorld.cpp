// The desktop backend; the browser build compiles NavWorld_web.cpp in its place.
#ifndef __EMSCRIPTEN__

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

// ---------------------------------------------------------------- building

void NavWorld::DropCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    crowd_ = nullptr;
    query_ = nullptr;
}

bool NavWorld::MakeCrowd() {
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!query_ || dtStatusFailed(query_->init(mesh_->navMesh(), kQueryNodes)) || !crowd_ ||
        !crowd_->init(std::max(1, settings_.maxAgents), settings_.maxAgentRadius, mesh_->navMesh()))
        return false;
    const dtObstacleAvoidanceParams avoidance =
        CrowdAvoidance(settings_.avoidance, *crowd_->getObstacleAvoidanceParams(0));
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    return true;
}

// ---------------------------------------------------------------- the frame

void NavWorld::UpdateCrowd(float seconds) { crowd_->update(seconds, nullptr); }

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

std::optional<Vec3> NavWorld::Nearest(Vec3 point, float reach) const {
    const float center[3] = {point.x, point.y, point.z};
    const float extent[3] = {reach, reach, reach};
    float nearest[3];
    dtPolyRef polygon = 0;
    if (dtStatusFailed(query_->findNearestPoly(center, extent, filter(), &polygon, nearest)) || polygon == 0)
        return std::nullopt;
    return Vec3{nearest[0], nearest[1], nearest[2]};
}

bool NavWorld::HasFreeSlotBelow(int index) const {
    for (int i = 0; i < index; ++i)
        if (!crowd_->getAgent(i)->active) return true;
    return false;
}

const dtNavMesh* NavWorld::navMesh() const { return built_ ? mesh_->navMesh() : nullptr; }

}  // namespace platform

#endif  // __EMSCRIPTEN__

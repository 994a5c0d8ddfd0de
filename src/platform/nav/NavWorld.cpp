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

// Runs the Detour query and crowd on the mesh that mesh_ owns, and answers point and path queries
// from them. MakeCrowd needs the tiles built first, because both objects are initialised with that
// mesh. Searches use the crowd's filter 0, so FindPath and the point lookups choose polygons by
// the same rules.
static_assert(std::is_same_v<dtPolyRef, unsigned>, "NavWorld passes polygon references as unsigned");

// ---------------------------------------------------------------- building

void NavWorld::DropCrowd() {
    // Detour's free functions accept null, so this also cleans up after a MakeCrowd that stopped
    // halfway.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    crowd_ = nullptr;
    query_ = nullptr;
}

bool NavWorld::MakeCrowd() {
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    // The order matters: each allocation is tested before its init is called. On failure, whatever
    // was allocated stays in the members for DropCrowd to free.
    if (!query_ || dtStatusFailed(query_->init(mesh_->navMesh(), kQueryNodes)) || !crowd_ ||
        !crowd_->init(std::max(1, settings_.maxAgents), settings_.maxAgentRadius, mesh_->navMesh()))
        return false;
    // Read after init, which fills slot 0 with Detour's defaults; the adjusted copy then replaces
    // that slot.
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
    // These are half extents: a reach of 2 searches a box 4 units along each side.
    const float reach[3] = {kSnapReach, kSnapReach, kSnapReach};
    float nearest[3];
    polygon = 0;
    // Finding nothing is not a failed status in Detour, so the zero polygon has to be tested as
    // well. onMesh is written only on success.
    if (dtStatusFailed(query_->findNearestPoly(center, reach, filter(), &polygon, nearest)) || polygon == 0)
        return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Uses query_ without checking it, so the caller must make sure the mesh is built.
std::optional<Vec3> NavWorld::Nearest(Vec3 point, float reach) const {
    const float center[3] = {point.x, point.y, point.z};
    const float extent[3] = {reach, reach, reach};
    float nearest[3];
    dtPolyRef polygon = 0;
    if (dtStatusFailed(query_->findNearestPoly(center, extent, filter(), &polygon, nearest)) || polygon == 0)
        return std::nullopt;
    return Vec3{nearest[0], nearest[1], nearest[2]};
}

std::vector<Vec3> NavWorld::FindPath(Vec3 from, Vec3 to) {
    std::vector<Vec3> corners;
    if (!EnsureBuilt()) return corners;
    // Must come before the snapping: rebuilding a tile can invalidate polygon references found
    // earlier.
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
    // When the polygon path stops short of endPoly, Detour moves the end onto the last polygon it
    // was given, so the corners still finish on the mesh.
    if (dtStatusFailed(query_->findStraightPath(s, e, polys, polyCount, points, nullptr, nullptr, &count,
                                                kMaxPathCorners, 0)))
        return corners;
    // Corner 2, for example, is read from floats 6, 7 and 8.
    for (int i = 0; i < count; ++i) corners.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
    return corners;
}

// For index 3 this looks at slots 0, 1 and 2; for index 0 it is false.
bool NavWorld::HasFreeSlotBelow(int index) const {
    for (int i = 0; i < index; ++i)
        if (!crowd_->getAgent(i)->active) return true;
    return false;
}

const dtNavMesh* NavWorld::navMesh() const { return built_ ? mesh_->navMesh() : nullptr; }

}  // namespace platform

#endif  // __EMSCRIPTEN__

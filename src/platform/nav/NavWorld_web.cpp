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

// ---------------------------------------------------------------- building

// The module keeps one crowd per mesh and makes it again with the mesh.
void NavWorld::DropCrowd() {
    crowd_ = nullptr;
    query_ = nullptr;
}

bool NavWorld::MakeCrowd() {
    const int id = navweb::MeshId(mesh_->navMesh());
    const NavSettings::Avoidance& a = settings_.avoidance;
    const float avoidance[5] = {a.velocityBias, static_cast<float>(a.divisions), static_cast<float>(a.rings),
                                static_cast<float>(a.depth), a.lookAhead};
    if (!nav_crowd_create(id, std::max(1, settings_.maxAgents), settings_.maxAgentRadius, kQueryNodes,
                          avoidance))
        return false;
    crowd_ = navweb::CrowdHandle(id);
    return true;
}

// ---------------------------------------------------------------- the frame

void NavWorld::UpdateCrowd(float seconds) { nav_crowd_update(navweb::CrowdId(crowd_), seconds); }

// ---------------------------------------------------------------- queries

const dtQueryFilter* NavWorld::filter() const { return nullptr; }  // the module keeps the crowd's own

bool NavWorld::Snap(Vec3 point, Vec3& onMesh, unsigned& polygon) const {
    if (!built_) return false;
    float nearest[3];
    // polygon is overwritten even on a miss (with 0), onMesh only on a hit.
    polygon = nav_nearest(navweb::CrowdId(crowd_), point.x, point.y, point.z, kSnapReach, kSnapReach,
                          kSnapReach, nearest);
    if (polygon == 0) return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

std::optional<Vec3> NavWorld::Nearest(Vec3 point, float reach) const {
    float nearest[3];
    if (nav_nearest(navweb::CrowdId(crowd_), point.x, point.y, point.z, reach, reach, reach, nearest) == 0)
        return std::nullopt;
    return Vec3{nearest[0], nearest[1], nearest[2]};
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

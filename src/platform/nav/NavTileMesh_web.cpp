// NavTileMesh in the browser: the same tiles, layers and box obstacles, built by the navigation module
// (web/nav.js) from the same settings. navMesh() carries the module's mesh id.
#ifdef __EMSCRIPTEN__

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/nav/NavBridge_web.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavTileMesh.h"

namespace platform {

// Forwards mesh operations to the browser module under one integer id, which the constructor
// obtains and the destructor gives back. A successful Build sets navMesh_, and AddObstacle,
// RemoveObstacle and Flush do nothing while it is null. Obstacle changes go to the module at once
// and are counted in pendingChanges_, so that one Flush covers however many are waiting.
struct NavTileMesh::Recast {
    int id = 0;
};

NavTileMesh::NavTileMesh(const NavSettings& settings)
    : settings_(settings), recast_(std::make_unique<Recast>()) {
    recast_->id = nav_mesh_create(settings_.cellSize, settings_.cellHeight, settings_.agentRadius,
                                  settings_.agentHeight, settings_.agentMaxClimb, settings_.agentMaxSlope,
                                  settings_.tileSize, settings_.maxObstacles);
}

NavTileMesh::~NavTileMesh() {
    Clear();
    nav_mesh_destroy(recast_->id);
}

float NavTileMesh::tileWorldSize() const {
    // tileSize counts cells along one side: 32 cells of 0.25 make a tile 8 units wide.
    return static_cast<float>(settings_.tileSize) * settings_.cellSize;
}

// Resets this side only: the module keeps the id, so the next Build can use it again.
void NavTileMesh::Clear() {
    navMesh_ = nullptr;
    tilesWide_ = tilesHigh_ = 0;
    pendingChanges_ = 0;
}

bool NavTileMesh::Build(const NavGeometry& geometry) {
    // Clearing first means that either early return below leaves no mesh, a tile count of 0 and no
    // changes pending from the previous build.
    Clear();
    if (std::find(geometry.areas.begin(), geometry.areas.end(), NavGeometry::kWalkable) ==
        geometry.areas.end()) {
        Log::Warn("navigation mesh: no walkable floor in the scene; agents stay off the mesh");
        return false;
    }
    // Vertices are packed as three floats each, so 36 floats are passed as 12 vertices.
    const int tiles = nav_mesh_build(
        recast_->id, geometry.verts.data(), static_cast<int>(geometry.verts.size() / 3), geometry.tris.data(),
        geometry.areas.data(), geometry.triangleCount(), geometry.boundsMin.x, geometry.boundsMin.y,
        geometry.boundsMin.z, geometry.boundsMax.x, geometry.boundsMax.y, geometry.boundsMax.z);
    if (tiles < 0) return false;
    // tileCount() multiplies the two fields, so 12 tiles are held as 12 by 1.
    tilesWide_ = tiles;  // only the count is read
    tilesHigh_ = 1;
    navMesh_ = navweb::MeshHandle(recast_->id);
    return true;
}

bool NavTileMesh::InitCaches(const NavGeometry&) { return true; }

// The page's navigation package builds the mesh in one call and keeps nothing between visits.
void NavTileMesh::SetCacheFolder(std::string) {}

unsigned NavTileMesh::AddObstacle(const NavBox& box) {
    if (!navMesh_) return 0;
    unsigned handle =
        nav_mesh_add_obstacle(recast_->id, box.center.x, box.center.y, box.center.z, box.halfExtents.x,
                              box.halfExtents.y, box.halfExtents.z, box.yawRadians);
    // A refused obstacle is not counted, so by itself it does not make Flush report a change.
    if (handle != 0) ++pendingChanges_;
    return handle;
}

void NavTileMesh::RemoveObstacle(unsigned handle) {
    if (!navMesh_ || handle == 0) return;
    nav_mesh_remove_obstacle(recast_->id, handle);
    ++pendingChanges_;
}

bool NavTileMesh::Flush() {
    if (!navMesh_ || pendingChanges_ == 0) return false;
    nav_mesh_flush(recast_->id);
    pendingChanges_ = 0;
    return true;
}

}  // namespace platform

#endif

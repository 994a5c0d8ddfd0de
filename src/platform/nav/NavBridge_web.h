#pragma once
// The browser build's way into the navigation module (web/nav.js over the npm Recast/Detour port).
// Every call names a mesh by the id that nav_mesh_create gave; the crowd and query live beside it.
#ifdef __EMSCRIPTEN__

#include <cstdint>

class dtNavMesh;
class dtCrowd;

extern "C" {
int nav_mesh_create(float cellSize, float cellHeight, float agentRadius, float agentHeight,
                    float agentMaxClimb, float agentMaxSlope, int tileSize, int maxObstacles);
void nav_mesh_destroy(int mesh);
/// Returns the number of tiles, or -1 when the mesh could not be built.
int nav_mesh_build(int mesh, const float* verts, int vertCount, const int* tris, const unsigned char* areas,
                   int triCount, float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
unsigned nav_mesh_add_obstacle(int mesh, float cx, float cy, float cz, float hx, float hy, float hz,
                               float yaw);
void nav_mesh_remove_obstacle(int mesh, unsigned handle);
int nav_mesh_flush(int mesh);
/// avoidance: velocity bias, divisions, rings, depth, look-ahead seconds (NavSettings::Avoidance).
int nav_crowd_create(int mesh, int maxAgents, float maxAgentRadius, int queryNodes, const float* avoidance);
/// The nearest polygon within the reach (0 when none) and its nearest point in out[0..2].
unsigned nav_nearest(int mesh, float x, float y, float z, float rx, float ry, float rz, float* out);
/// params: radius, height, maxAcceleration, maxSpeed, collisionQueryRange, pathOptimizationRange,
/// separationWeight, updateFlags.
int nav_agent_add(int mesh, float x, float y, float z, const float* params);
void nav_agent_remove(int mesh, int index);
void nav_agent_params(int mesh, int index, const float* params);
int nav_agent_request_move(int mesh, int index, unsigned polygon, float x, float y, float z);
void nav_agent_reset_move(int mesh, int index);
void nav_crowd_update(int mesh, float seconds);
/// out: npos[3], vel[3], targetPos[3], state, targetState.
void nav_agent_read(int mesh, int index, float* out);
void nav_agent_halt(int mesh, int index);
void nav_agent_move_to(int mesh, int index, float x, float y, float z);
float nav_agent_path_distance(int mesh, int index);
/// The corners of the way between two points (each put onto the mesh within `reach`) into out, x y z
/// each; their count, at most max, 0 when there is no way.
int nav_find_path(int mesh, float x0, float y0, float z0, float x1, float y1, float z1, float reach,
                  float* out, int max);
}

namespace platform::navweb {

// NavTileMesh, NavWorld and NavAgent keep the desktop's private members; in the browser their library
// pointers carry the mesh id instead of a pointer into Detour.
inline dtNavMesh* MeshHandle(int id) { return reinterpret_cast<dtNavMesh*>(static_cast<std::uintptr_t>(id)); }
inline int MeshId(const dtNavMesh* handle) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(handle));
}
inline dtCrowd* CrowdHandle(int id) { return reinterpret_cast<dtCrowd*>(static_cast<std::uintptr_t>(id)); }
inline int CrowdId(const dtCrowd* handle) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(handle));
}

// Detour's values that the agent code reads.
constexpr int kStateInvalid = 0;
constexpr int kTargetNone = 0, kTargetFailed = 1, kTargetValid = 2, kTargetRequesting = 3,
              kTargetWaitingForQueue = 4, kTargetWaitingForPath = 5;

}  // namespace platform::navweb

#endif

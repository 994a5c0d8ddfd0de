// The EM_JS side of NavBridge_web.h: each call hands numbers to the navigation module that the page
// made (globalThis.boardingNavigation, see web/nav.js) and copies its answers into our memory.
#ifdef __EMSCRIPTEN__

#include "platform/nav/NavBridge_web.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, nav_mesh_create, (float cellSize, float cellHeight, float agentRadius, float agentHeight,
                             float agentMaxClimb, float agentMaxSlope, int tileSize, int maxObstacles), {
  return globalThis.boardingNavigation.create({cellSize, cellHeight, agentRadius, agentHeight, agentMaxClimb,
                                               agentMaxSlope, tileSize, maxObstacles});
});
EM_JS(void, nav_mesh_destroy, (int mesh), { globalThis.boardingNavigation.destroy(mesh); });
// The arrays are copied out of our memory with slice, so the module may keep them after the caller
// frees its own. A typed array is indexed by element, hence the shift for four-byte values: verts
// at address 4096 starts at HEAPF32[1024], and 3 vertices take elements 1024 to 1032. The areas
// are single bytes, so their address is already the index.
EM_JS(int, nav_mesh_build, (int mesh, const float* verts, int vertCount, const int* tris, const unsigned char* areas,
                            int triCount, float minX, float minY, float minZ, float maxX, float maxY, float maxZ), {
  return globalThis.boardingNavigation.build(mesh,
    HEAPF32.slice(verts >> 2, (verts >> 2) + vertCount * 3),
    HEAP32.slice(tris >> 2, (tris >> 2) + triCount * 3),
    HEAPU8.slice(areas, areas + triCount), [minX, minY, minZ], [maxX, maxY, maxZ]);
});
EM_JS(unsigned, nav_mesh_add_obstacle, (int mesh, float cx, float cy, float cz, float hx, float hy, float hz,
                                        float yaw), {
  return globalThis.boardingNavigation.addObstacle(mesh, cx, cy, cz, hx, hy, hz, yaw);
});
EM_JS(void, nav_mesh_remove_obstacle, (int mesh, unsigned handle), {
  globalThis.boardingNavigation.removeObstacle(mesh, handle);
});
EM_JS(int, nav_mesh_flush, (int mesh), { return globalThis.boardingNavigation.flush(mesh) ? 1 : 0; });
// Exactly five floats are read from avoidance, so the caller's array must hold at least that many,
// in the order the header gives.
EM_JS(int, nav_crowd_create, (int mesh, int maxAgents, float maxAgentRadius, int queryNodes, const float* avoidance), {
  return globalThis.boardingNavigation.makeCrowd(mesh, maxAgents, maxAgentRadius, queryNodes,
                                                 HEAPF32.slice(avoidance >> 2, (avoidance >> 2) + 5)) ? 1 : 0;
});
// When nothing is found, out is left unwritten, so the caller must check for 0 before using the
// point. Otherwise n holds the polygon reference first and then x, y, z.
EM_JS(unsigned, nav_nearest, (int mesh, float x, float y, float z, float rx, float ry, float rz, float* out), {
  const n = globalThis.boardingNavigation.nearest(mesh, x, y, z, rx, ry, rz);
  if (!n) return 0;
  HEAPF32[out >> 2] = n[1]; HEAPF32[(out >> 2) + 1] = n[2]; HEAPF32[(out >> 2) + 2] = n[3];
  return n[0];
});
// Reads eight floats, the size of dtCrowdAgentParams::values. JoinCrowd takes a negative index as
// a refusal.
EM_JS(int, nav_agent_add, (int mesh, float x, float y, float z, const float* params), {
  return globalThis.boardingNavigation.addAgent(mesh, x, y, z, HEAPF32.slice(params >> 2, (params >> 2) + 8));
});
// The caller must drop the index afterwards, as Unplace does by setting crowdIndex_ to -1.
EM_JS(void, nav_agent_remove, (int mesh, int index), { globalThis.boardingNavigation.removeAgent(mesh, index); });
EM_JS(void, nav_agent_params, (int mesh, int index, const float* params), {
  globalThis.boardingNavigation.setParams(mesh, index, HEAPF32.slice(params >> 2, (params >> 2) + 8));
});
EM_JS(int, nav_agent_request_move, (int mesh, int index, unsigned polygon, float x, float y, float z), {
  return globalThis.boardingNavigation.requestMove(mesh, index, polygon, x, y, z) ? 1 : 0;
});
EM_JS(void, nav_agent_reset_move, (int mesh, int index), { globalThis.boardingNavigation.resetMove(mesh, index); });
EM_JS(void, nav_crowd_update, (int mesh, float seconds), { globalThis.boardingNavigation.update(mesh, seconds); });
// Unlike slice, subarray is a view of our memory, so what the module writes lands straight in out,
// which must have room for 12 floats. The last one is the desired speed that StandsStill tests;
// both states travel as floats and Read casts them back.
EM_JS(void, nav_agent_read, (int mesh, int index, float* out), {
  globalThis.boardingNavigation.read(mesh, index, HEAPF32.subarray(out >> 2, (out >> 2) + 12));
});
EM_JS(void, nav_agent_halt, (int mesh, int index), { globalThis.boardingNavigation.halt(mesh, index); });
EM_JS(void, nav_agent_move_to, (int mesh, int index, float x, float y, float z), {
  globalThis.boardingNavigation.moveTo(mesh, index, x, y, z);
});
// A negative answer makes PathDistance fall back to the straight line to the target.
EM_JS(float, nav_agent_path_distance, (int mesh, int index), {
  return globalThis.boardingNavigation.pathDistance(mesh, index);
});
// The view spans max * 3 floats, so for max = 32 out needs room for 96; the result counts corners,
// not floats.
EM_JS(int, nav_find_path, (int mesh, float x0, float y0, float z0, float x1, float y1, float z1, float reach,
                           float* out, int max), {
  return globalThis.boardingNavigation.findPath(mesh, x0, y0, z0, x1, y1, z1, reach,
                                                HEAPF32.subarray(out >> 2, (out >> 2) + max * 3), max);
});
// clang-format on

#endif

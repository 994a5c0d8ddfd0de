#pragma once
// The triangles the navigation mesh is voxelised from, in world space, each with its area: walkable
// (the top of a floor) or solid (sides, bottoms, walls). Filled by NavWalkable, read by NavTileMesh.

#include <algorithm>
#include <vector>

#include "platform/math/Vec3.h"

namespace platform {

struct NavGeometry {
    static constexpr unsigned char kSolid = 0;      ///< blocks, never stood on (Recast's null area)
    static constexpr unsigned char kWalkable = 63;  ///< Recast's walkable area

    std::vector<float> verts;          ///< x, y, z per vertex
    std::vector<int> tris;             ///< three vertex indices per triangle
    std::vector<unsigned char> areas;  ///< one per triangle
    Vec3 boundsMin{1e30f, 1e30f, 1e30f};
    Vec3 boundsMax{-1e30f, -1e30f, -1e30f};

    bool empty() const { return tris.empty(); }
    int triangleCount() const { return static_cast<int>(areas.size()); }

    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, unsigned char area) {
        for (Vec3 v : {a, b, c}) {
            tris.push_back(static_cast<int>(verts.size() / 3));
            verts.insert(verts.end(), {v.x, v.y, v.z});
            boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y), std::min(boundsMin.z, v.z)};
            boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y), std::max(boundsMax.z, v.z)};
        }
        areas.push_back(area);
    }
};

}  // namespace platform

#pragma once
// The navigation mesh in tiles. Recast voxelises a NavGeometry tile by tile; each tile's floors are
// kept as layers in a DetourTileCache, so that a box obstacle is cut out (or put back) by rebuilding
// only the few tiles it touches. Main thread only (Build shares the voxelising out to a few threads of
// its own and returns once they are done).

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/nav/NavSettings.h"

class dtNavMesh;
class dtTileCache;

namespace platform {

struct NavGeometry;

/// A box standing on the floor, turned about y only.
struct NavBox {
    Vec3 center;
    Vec3 halfExtents;      ///< [Limit: >= 0]
    float yawRadians = 0;  ///< the same turn as Quat::Euler(0, degrees, 0)
};

class NavTileMesh {
public:
    explicit NavTileMesh(const NavSettings& settings);
    ~NavTileMesh();
    NavTileMesh(const NavTileMesh&) = delete;
    NavTileMesh& operator=(const NavTileMesh&) = delete;

    /// Builds every tile from scratch. False, with one log line, when the geometry has no walkable
    /// face or Recast fails; the mesh is then absent (navMesh() is nullptr). With a cache folder set,
    /// the voxelised tiles of the same geometry and settings are read from there instead, when an
    /// earlier run left them; a missing, stale or damaged file is built afresh and written again.
    bool Build(const NavGeometry& geometry);
    /// Where every mesh of this process keeps its voxelised tiles between runs; empty (the default):
    /// nowhere, every build voxelises.
    static void SetCacheFolder(std::string folder);
    /// Whether the last Build took its tiles from the cache folder.
    bool builtFromCache() const { return builtFromCache_; }
    dtNavMesh* navMesh() const { return navMesh_; }
    /// Tiles of the grid (built or empty); 0 before a successful Build.
    int tileCount() const { return tilesWide_ * tilesHigh_; }
    float tileWorldSize() const;

    /// Queues the floor inside the box to be cut out; the cut shows after Flush. Returns the obstacle's
    /// handle, or 0 when the pool of NavSettings::maxObstacles is used up or the mesh is absent.
    /// [Limit: the box touches at most 8 tile layers (2 x 2 tiles of 2 floors); beyond that it is cut only in
    /// part]
    unsigned AddObstacle(const NavBox& box);
    /// Queues the floor under an obstacle to be put back. 0 and unknown handles are ignored.
    void RemoveObstacle(unsigned handle);
    /// Rebuilds every tile that queued obstacle changes touch. Returns whether any change was applied.
    bool Flush();

private:
    struct Recast;
    struct TileScratch;
    struct LayerData {
        unsigned char* data = nullptr;  ///< dtAlloc'ed; the tile cache frees it once added
        int size = 0;
    };
    struct TileLayers {
        int tx = 0, ty = 0;
        bool ok = false;
        std::vector<LayerData> layers;
    };
    void Clear();
    bool InitCaches(const NavGeometry& geometry);
    std::vector<TileLayers> VoxeliseAllTiles(const NavGeometry& geometry) const;
    unsigned long long CacheKey(const NavGeometry& geometry) const;
    std::string CacheFile(unsigned long long key) const;
    bool ReadCachedTiles(unsigned long long key, std::vector<TileLayers>& tiles) const;
    void WriteCachedTiles(unsigned long long key, const std::vector<TileLayers>& tiles) const;
    bool VoxeliseTile(const NavGeometry& geometry, TileScratch& scratch, TileLayers& out) const;

    NavSettings settings_;
    std::unique_ptr<Recast> recast_;
    dtTileCache* tileCache_ = nullptr;
    dtNavMesh* navMesh_ = nullptr;
    int tilesWide_ = 0, tilesHigh_ = 0;
    int pendingChanges_ = 0;
    bool builtFromCache_ = false;
};

}  // namespace platform

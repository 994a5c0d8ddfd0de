// The desktop backend; the browser build compiles NavTileMesh_web.cpp in its place.
#ifndef __EMSCRIPTEN__

#include "platform/nav/NavTileMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/nav/NavGeometry.h"

namespace platform {

namespace {

constexpr int kLayersPerTile = 4;  // floors expected above one another in a tile (sizes the pools)
constexpr int kMaxLayersPerTile = 32;
constexpr int kMaxFlushSteps = 4096;     // one tile per tile-cache step; far above any real change
constexpr unsigned short kWalkFlag = 1;  // Detour's default query filter needs a flag on every polygon
constexpr size_t kMaxVoxelHelpers = 7;   // threads besides the caller's that voxelise tiles at a build
constexpr size_t kTilesPerHelper = 8;    // fewer tiles than this per thread are not worth one

// Recast's messages go to our log; its timers are not wanted.
class RecastLog : public rcContext {
public:
    RecastLog() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* message, const int) override {
        if (category == RC_LOG_ERROR)
            Log::Error("navigation mesh: {}", message);
        else if (category == RC_LOG_WARNING)
            Log::Warn("navigation mesh: {}", message);
    }
};

// Tile layers are long runs of equal bytes (a flat floor has one height and one area throughout), so
// they are kept run-length coded: a small part of the memory, and quick to decode when an obstacle
// rebuilds a tile. A code byte n below 128 is followed by n + 1 bytes as they are; one of 128 or more by
// a byte that stands n - 125 times (3 to 130).
struct RunLengthLayers : dtTileCacheCompressor {
    static constexpr int kMaxLiteral = 128;
    static constexpr int kMinRun = 3, kMaxRun = 130;

    int maxCompressedSize(const int bufferSize) override { return bufferSize + bufferSize / kMaxLiteral + 1; }

    static int RunAt(const unsigned char* in, int at, int size) {
        int n = 1;
        while (at + n < size && n < kMaxRun && in[at + n] == in[at]) ++n;
        return n;
    }

    dtStatus compress(const unsigned char* in, const int size, unsigned char* out, const int max,
                      int* outSize) override {
        int o = 0;
        for (int i = 0; i < size;) {
            int run = RunAt(in, i, size);
            if (run >= kMinRun) {
                if (o + 2 > max) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
                out[o++] = static_cast<unsigned char>(run + 125);
                out[o++] = in[i];
                i += run;
                continue;
            }
            int start = i;
            while (i < size && i - start < kMaxLiteral && RunAt(in, i, size) < kMinRun) ++i;
            const int n = i - start;
            if (o + 1 + n > max) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
            out[o++] = static_cast<unsigned char>(n - 1);
            std::memcpy(out + o, in + start, static_cast<size_t>(n));
            o += n;
        }
        *outSize = o;
        return DT_SUCCESS;
    }

    dtStatus decompress(const unsigned char* in, const int size, unsigned char* out, const int max,
                        int* outSize) override {
        int o = 0;
        for (int i = 0; i < size;) {
            const int code = in[i++];
            if (code < kMaxLiteral) {
                const int n = code + 1;
                if (i + n > size || o + n > max) return DT_FAILURE;
                std::memcpy(out + o, in + i, static_cast<size_t>(n));
                i += n;
                o += n;
            } else {
                const int n = code - 125;
                if (i >= size || o + n > max) return DT_FAILURE;
                std::memset(out + o, in[i++], static_cast<size_t>(n));
                o += n;
            }
        }
        *outSize = o;
        return DT_SUCCESS;
    }
};

struct WalkFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
        for (int i = 0; i < params->polyCount; ++i)
            flags[i] = areas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkFlag : 0;
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

bool HasWalkableFace(const NavGeometry& g) {
    return std::find(g.areas.begin(), g.areas.end(), NavGeometry::kWalkable) != g.areas.end();
}

// The triangles whose footprint overlaps the rectangle [minX, maxX] x [minZ, maxZ].
void TrianglesIn(const NavGeometry& g, float minX, float minZ, float maxX, float maxZ, std::vector<int>& tris,
                 std::vector<unsigned char>& areas) {
    tris.clear();
    areas.clear();
    for (int t = 0; t < g.triangleCount(); ++t) {
        const int* idx = &g.tris[static_cast<size_t>(t) * 3];
        float lox = 1e30f, hix = -1e30f, loz = 1e30f, hiz = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.verts[static_cast<size_t>(idx[k]) * 3];
            lox = std::min(lox, v[0]), hix = std::max(hix, v[0]);
            loz = std::min(loz, v[2]), hiz = std::max(hiz, v[2]);
        }
        if (hix < minX || lox > maxX || hiz < minZ || loz > maxZ) continue;
        tris.insert(tris.end(), idx, idx + 3);
        areas.push_back(g.areas[static_cast<size_t>(t)]);
    }
}

}  // namespace

struct NavTileMesh::Recast {
    RunLengthLayers layers;
    WalkFlags flags;
    dtTileCacheAlloc scratch;  // plain heap: the builder frees all it takes
    rcConfig config{};
};

struct NavTileMesh::TileScratch {
    RecastLog log;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

NavTileMesh::NavTileMesh(const NavSettings& settings)
    : settings_(settings), recast_(std::make_unique<Recast>()) {}

NavTileMesh::~NavTileMesh() { Clear(); }

float NavTileMesh::tileWorldSize() const {
    return static_cast<float>(settings_.tileSize) * settings_.cellSize;
}

void NavTileMesh::Clear() {
    dtFreeTileCache(tileCache_);
    dtFreeNavMesh(navMesh_);
    tileCache_ = nullptr;
    navMesh_ = nullptr;
    tilesWide_ = tilesHigh_ = 0;
    pendingChanges_ = 0;
}

bool NavTileMesh::Build(const NavGeometry& geometry) {
    Clear();
    if (!HasWalkableFace(geometry)) {
        Log::Warn("navigation mesh: no walkable floor in the scene; agents stay off the mesh");
        return false;
    }
    if (!InitCaches(geometry)) {
        Clear();
        return false;
    }
    std::vector<TileLayers> tiles = VoxeliseAllTiles(geometry);
    // Into the cache in grid order, as one thread would add them: the tiles and the polygon references
    // come out the same however the voxelising was shared out.
    bool ok = true;
    for (TileLayers& tile : tiles) {
        if (ok && !tile.ok) {
            Log::Error("navigation mesh: tile ({}, {}) could not be voxelised", tile.tx, tile.ty);
            ok = false;
        }
        for (LayerData& layer : tile.layers) {
            if (ok && dtStatusFailed(
                          tileCache_->addTile(layer.data, layer.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                ok = false;
            else if (ok)
                layer.data = nullptr;  // the cache owns it now
            if (layer.data) dtFree(layer.data);
        }
    }
    if (!ok) {
        Clear();
        return false;
    }
    for (int ty = 0; ty < tilesHigh_; ++ty)
        for (int tx = 0; tx < tilesWide_; ++tx) tileCache_->buildNavMeshTilesAt(tx, ty, navMesh_);
    return true;
}

// Each tile is voxelised on its own, so a few threads share the grid out between them; the build at
// boot is most of the time to the first frame.
std::vector<NavTileMesh::TileLayers> NavTileMesh::VoxeliseAllTiles(const NavGeometry& geometry) const {
    std::vector<TileLayers> tiles(static_cast<size_t>(tilesWide_ * tilesHigh_));
    for (size_t i = 0; i < tiles.size(); ++i) {
        tiles[i].tx = static_cast<int>(i) % tilesWide_;
        tiles[i].ty = static_cast<int>(i) / tilesWide_;
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        TileScratch scratch;
        for (size_t i = next++; i < tiles.size(); i = next++)
            tiles[i].ok = VoxeliseTile(geometry, scratch, tiles[i]);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>({cores - 1, kMaxVoxelHelpers, tiles.size() / kTilesPerHelper});
    std::vector<std::thread> threads;
    try {
        for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one do the rest.
    }
    work();
    for (std::thread& t : threads) t.join();
    // The helpers' heaps keep the voxel grids they freed; those pages go back rather than stay for the
    // rest of the run.
    if (!threads.empty()) malloc_trim(0);
    return tiles;
}

// Sizes the voxel grid to the geometry and makes the empty tile cache and mesh that the tiles go into.
bool NavTileMesh::InitCaches(const NavGeometry& geometry) {
    rcConfig& cfg = recast_->config;
    cfg = rcConfig{};
    cfg.cs = settings_.cellSize;
    cfg.ch = settings_.cellHeight;
    cfg.walkableSlopeAngle = settings_.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings_.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cfg.cs));
    cfg.maxSimplificationError = 1.3f;  // cells
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = std::clamp(settings_.tileSize, 16, 250);
    cfg.borderSize = cfg.walkableRadius + 3;  // enough neighbouring voxels for erosion at tile seams
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    const float margin = cfg.cs;
    cfg.bmin[0] = geometry.boundsMin.x - margin, cfg.bmin[1] = geometry.boundsMin.y - cfg.ch;
    cfg.bmin[2] = geometry.boundsMin.z - margin;
    cfg.bmax[0] = geometry.boundsMax.x + margin, cfg.bmax[1] = geometry.boundsMax.y + settings_.agentHeight;
    cfg.bmax[2] = geometry.boundsMax.z + margin;

    int gridW = 0, gridH = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridW, &gridH);
    tilesWide_ = (gridW + cfg.tileSize - 1) / cfg.tileSize;
    tilesHigh_ = (gridH + cfg.tileSize - 1) / cfg.tileSize;

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, cfg.bmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = tcp.height = cfg.tileSize;
    tcp.walkableHeight = settings_.agentHeight;
    tcp.walkableRadius = settings_.agentRadius;
    tcp.walkableClimb = settings_.agentMaxClimb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    tcp.maxTiles = tilesWide_ * tilesHigh_ * kLayersPerTile;
    tcp.maxObstacles = std::max(1, settings_.maxObstacles);
    tileCache_ = dtAllocTileCache();
    if (!tileCache_ ||
        dtStatusFailed(tileCache_->init(&tcp, &recast_->scratch, &recast_->layers, &recast_->flags))) {
        Log::Error("navigation mesh: the tile cache could not be made");
        return false;
    }

    // Polygon references hold a tile index and a polygon index in 22 bits between them.
    const int tileBits =
        std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tcp.maxTiles)))), 14);
    dtNavMeshParams nmp{};
    dtVcopy(nmp.orig, cfg.bmin);
    nmp.tileWidth = nmp.tileHeight = tileWorldSize();
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << (22 - tileBits);
    navMesh_ = dtAllocNavMesh();
    if (!navMesh_ || dtStatusFailed(navMesh_->init(&nmp))) {
        Log::Error("navigation mesh: the mesh could not be made");
        return false;
    }
    return true;
}

// Voxelises one tile (with a border borrowed from its neighbours), shrinks its floors by the agent
// radius and makes each floor level a tile-cache layer. Reads only what InitCaches set, so tiles may be
// voxelised on several threads at once, each with its own scratch.
bool NavTileMesh::VoxeliseTile(const NavGeometry& geometry, TileScratch& scratch, TileLayers& out) const {
    const int tx = out.tx, ty = out.ty;
    rcConfig cfg = recast_->config;
    const float tileSpan = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = recast_->config.bmin[0] + static_cast<float>(tx) * tileSpan - border;
    cfg.bmin[2] = recast_->config.bmin[2] + static_cast<float>(ty) * tileSpan - border;
    cfg.bmax[0] = recast_->config.bmin[0] + static_cast<float>(tx + 1) * tileSpan + border;
    cfg.bmax[2] = recast_->config.bmin[2] + static_cast<float>(ty + 1) * tileSpan + border;

    auto& tris = scratch.tris;
    auto& areas = scratch.areas;
    TrianglesIn(geometry, cfg.bmin[0], cfg.bmin[2], cfg.bmax[0], cfg.bmax[2], tris, areas);
    if (areas.empty()) return true;  // nothing here: the tile stays empty

    rcContext* ctx = &scratch.log;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    const int nverts = static_cast<int>(geometry.verts.size() / 3);
    if (!rcRasterizeTriangles(ctx, geometry.verts.data(), nverts, tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
        return false;
    rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    if (!rcErodeWalkableArea(ctx, cfg.walkableRadius, *chf)) return false;
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
    if (!lset || !rcBuildHeightfieldLayers(ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset))
        return false;

    for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx, header.ty = ty, header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx),
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny),
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin),
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        RunLengthLayers coder;
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&coder, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
            return false;
        // The builder allocates for the worst case; the tile keeps only what the code needs.
        auto* kept = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!kept) {
            dtFree(data);
            return false;
        }
        std::memcpy(kept, data, static_cast<size_t>(size));
        dtFree(data);
        out.layers.push_back({kept, size});
    }
    return true;
}

unsigned NavTileMesh::AddObstacle(const NavBox& box) {
    if (!tileCache_) return 0;
    const float center[3] = {box.center.x, box.center.y, box.center.z};
    const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    dtObstacleRef ref = 0;
    dtStatus status = tileCache_->addBoxObstacle(center, half, box.yawRadians, &ref);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {  // the request queue is full, not the pool
        Flush();
        status = tileCache_->addBoxObstacle(center, half, box.yawRadians, &ref);
    }
    if (dtStatusFailed(status)) return 0;
    ++pendingChanges_;
    return ref;
}

void NavTileMesh::RemoveObstacle(unsigned handle) {
    if (!tileCache_ || handle == 0) return;
    dtStatus status = tileCache_->removeObstacle(handle);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        Flush();
        status = tileCache_->removeObstacle(handle);
    }
    if (dtStatusSucceed(status)) ++pendingChanges_;
}

bool NavTileMesh::Flush() {
    if (!tileCache_ || pendingChanges_ == 0) return false;
    bool upToDate = false;
    for (int step = 0; step < kMaxFlushSteps && !upToDate; ++step) tileCache_->update(0, navMesh_, &upToDate);
    pendingChanges_ = 0;
    return true;
}

}  // namespace platform

#endif  // __EMSCRIPTEN__

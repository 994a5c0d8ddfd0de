// The desktop backend; the browser build compiles NavTileMesh_web.cpp in its place.
#ifndef __EMSCRIPTEN__

#include "platform/nav/NavTileMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>
#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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
    const unsigned long long key = CacheKey(geometry);
    std::vector<TileLayers> tiles;
    builtFromCache_ = ReadCachedTiles(key, tiles);
    if (!builtFromCache_) {
        tiles = VoxeliseAllTiles(geometry);
        WriteCachedTiles(key, tiles);
    }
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

// ---------------------------------------------------------------- the tiles kept between runs

namespace {

std::string& CacheFolder() {
    static std::string folder;
    return folder;
}

// FNV-1a over bytes: the cache's key and its file's checksum.
struct Fnv {
    unsigned long long hash = 14695981039346656037ull;
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void AddValue(const T& value) {
        Add(&value, sizeof value);
    }
};

// A file: magic, key, tile count, then per tile its place, whether it was voxelised and its layers
// (size, bytes), then the checksum of all that went before.
constexpr char kCacheMagic[8] = {'B', 'N', 'A', 'V', 'T', 'I', 'L', '1'};
constexpr unsigned kCacheFormat = 1;  // raise when the tiles' making or the file's layout changes
constexpr int kMaxCachedLayerBytes = 1 << 20;

struct Reader {
    const std::vector<unsigned char>& bytes;
    size_t at = 0;
    template <typename T>
    bool Take(T& value) {
        if (bytes.size() - at < sizeof value) return false;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return true;
    }
};

template <typename T>
void Put(std::vector<unsigned char>& out, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

}  // namespace

void NavTileMesh::SetCacheFolder(std::string folder) { CacheFolder() = std::move(folder); }

// What the tiles are made from: the geometry, the voxel settings, the grid, and how they are made.
unsigned long long NavTileMesh::CacheKey(const NavGeometry& geometry) const {
    Fnv f;
    f.AddValue(kCacheFormat);
    f.AddValue(DT_TILECACHE_VERSION);
    const rcConfig& c = recast_->config;
    for (float v : {c.cs, c.ch, c.walkableSlopeAngle, c.maxSimplificationError, c.bmin[0], c.bmin[1],
                    c.bmin[2], c.bmax[0], c.bmax[1], c.bmax[2]})
        f.AddValue(v);
    for (int v : {c.walkableHeight, c.walkableClimb, c.walkableRadius, c.tileSize, c.borderSize, c.width,
                  c.height, tilesWide_, tilesHigh_})
        f.AddValue(v);
    f.Add(geometry.verts.data(), geometry.verts.size() * sizeof(float));
    f.Add(geometry.tris.data(), geometry.tris.size() * sizeof(int));
    f.Add(geometry.areas.data(), geometry.areas.size());
    return f.hash;
}

std::string NavTileMesh::CacheFile(unsigned long long key) const {
    return fmt::format("{}/navmesh-{:016x}.tiles", CacheFolder(), key);
}

bool NavTileMesh::ReadCachedTiles(unsigned long long key, std::vector<TileLayers>& tiles) const {
    if (CacheFolder().empty()) return false;
    std::ifstream in(CacheFile(key), std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto damaged = [&](std::vector<TileLayers>& partial) {
        for (TileLayers& t : partial)
            for (LayerData& l : t.layers) dtFree(l.data);
        partial.clear();
        Log::Warn("navigation mesh: the kept tiles in {} are damaged; building them again", CacheFile(key));
        return false;
    };
    std::vector<TileLayers> read;
    if (bytes.size() < sizeof(kCacheMagic) + sizeof(unsigned long long) * 2) return damaged(read);
    Fnv sum;
    sum.Add(bytes.data(), bytes.size() - sizeof(unsigned long long));
    unsigned long long stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - sizeof stored, sizeof stored);
    if (stored != sum.hash || std::memcmp(bytes.data(), kCacheMagic, sizeof kCacheMagic) != 0)
        return damaged(read);
    Reader r{bytes, sizeof kCacheMagic};
    unsigned long long fileKey = 0;
    unsigned count = 0;
    if (!r.Take(fileKey) || fileKey != key || !r.Take(count) ||
        count != static_cast<unsigned>(tilesWide_ * tilesHigh_))
        return damaged(read);
    for (unsigned i = 0; i < count; ++i) {
        TileLayers tile;
        unsigned char ok = 0;
        unsigned layers = 0;
        if (!r.Take(tile.tx) || !r.Take(tile.ty) || !r.Take(ok) || !r.Take(layers) ||
            layers > static_cast<unsigned>(kMaxLayersPerTile))
            return damaged(read);
        tile.ok = ok != 0;
        read.push_back(std::move(tile));
        for (unsigned k = 0; k < layers; ++k) {
            int size = 0;
            if (!r.Take(size) || size <= 0 || size > kMaxCachedLayerBytes ||
                bytes.size() - r.at < static_cast<size_t>(size))
                return damaged(read);
            auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
            if (!data) return damaged(read);
            std::memcpy(data, bytes.data() + r.at, static_cast<size_t>(size));
            r.at += static_cast<size_t>(size);
            read.back().layers.push_back({data, size});
        }
    }
    tiles = std::move(read);
    return true;
}

// Written beside and then moved into place, so a run killed half way never leaves a torn file; tiles of
// other geometry (an earlier version of the station) go.
void NavTileMesh::WriteCachedTiles(unsigned long long key, const std::vector<TileLayers>& tiles) const {
    if (CacheFolder().empty()) return;
    std::vector<unsigned char> out(kCacheMagic, kCacheMagic + sizeof kCacheMagic);
    Put(out, key);
    Put(out, static_cast<unsigned>(tiles.size()));
    for (const TileLayers& t : tiles) {
        Put(out, t.tx);
        Put(out, t.ty);
        Put(out, static_cast<unsigned char>(t.ok ? 1 : 0));
        Put(out, static_cast<unsigned>(t.layers.size()));
        for (const LayerData& l : t.layers) {
            Put(out, l.size);
            out.insert(out.end(), l.data, l.data + l.size);
        }
    }
    Fnv sum;
    sum.Add(out.data(), out.size());
    Put(out, sum.hash);

    std::error_code error;
    const std::filesystem::path folder(CacheFolder());
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = CacheFile(key);
    // Each writer its own part file: runs started together (a test suite) each move a whole file in.
    const std::filesystem::path part = fmt::format("{}.{}.part", file.string(), static_cast<long>(getpid()));
    {
        std::ofstream o(part, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!o.flush()) {
            std::filesystem::remove(part, error);
            Log::Warn("navigation mesh: could not keep the tiles in {}", folder.string());
            return;
        }
    }
    std::filesystem::rename(part, file, error);
    if (error) {
        std::filesystem::remove(part, error);
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.path() != file && name.starts_with("navmesh-") && name.ends_with(".tiles"))
            std::filesystem::remove(entry.path(), error);
    }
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

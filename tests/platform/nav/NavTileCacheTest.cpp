// The voxelised tiles kept between runs: a second build of the same station reads them back and makes
// the very same mesh; a damaged or stale file is built afresh and written again; no folder, no file.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavSettings.h"
#include "platform/nav/NavTileMesh.h"

namespace {

using platform::NavGeometry;
using platform::NavTileMesh;
using platform::Vec3;

// The top of a box floor (walkable) at height y over [x0, x1] x [z0, z1].
void AddFloor(NavGeometry& g, float x0, float z0, float x1, float z1, float y) {
    // Both triangles are wound so that their normals point up: for a, c, b the cross product of c
    // - a and b - a has y = (x1 - x0) * (z1 - z0), positive as long as x0 < x1 and z0 < z1.
    // Swapping two corners or the bounds turns the floor face down.
    const Vec3 a{x0, y, z0}, b{x1, y, z0}, c{x1, y, z1}, d{x0, y, z1};
    g.AddTriangle(a, c, b, NavGeometry::kWalkable);
    g.AddTriangle(a, d, c, NavGeometry::kWalkable);
}

// A platform, a train floor 1 unit beyond it, and a strip 1.6 wide that bridges the gap. Only the
// train floor depends on the argument: 16 spans x from -8 to 8, 18 from -9 to 9, which is enough
// to make a different station for the cache.
NavGeometry Station(float trainLength = 16) {
    NavGeometry g;
    AddFloor(g, -10, -12, 10, 0, 0);
    AddFloor(g, -trainLength / 2, 1, trainLength / 2, 7, 0);
    AddFloor(g, -4.8f, 0, -3.2f, 1, 0);
    return g;
}

// Every tile's bytes, in tile order: two meshes with the same bytes route alike.
std::vector<std::vector<unsigned char>> TileBytes(const NavTileMesh& mesh) {
    std::vector<std::vector<unsigned char>> out;
    const dtNavMesh& nav = *mesh.navMesh();
    // getMaxTiles is the mesh's capacity, not its tile count, so unused slots come up here and are
    // skipped.
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav.getTile(i);
        if (tile && tile->header && tile->dataSize > 0)
            out.emplace_back(tile->data, tile->data + tile->dataSize);
    }
    return out;
}

class NavTileCache : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("boarding-navcache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name can recur in a later run, and files left by one that stopped before TearDown
        // would make a first build come from the cache.
        std::filesystem::remove_all(folder);
        NavTileMesh::SetCacheFolder(folder.string());
    }
    void TearDown() override {
        // The cache folder is a static setting that outlives the fixture, so it is reset before
        // the folder goes.
        NavTileMesh::SetCacheFolder("");
        std::filesystem::remove_all(folder);
    }
    // A missing folder counts as no files, since directory_iterator would throw on it. The order
    // is unspecified, so callers take front() only after asserting a single file.
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> out;
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path());
        return out;
    }

    std::filesystem::path folder;
    platform::NavSettings settings;
};

TEST_F(NavTileCache, ASecondBuildReadsTheKeptTilesAndMakesTheSameMesh) {
    NavTileMesh first(settings);
    ASSERT_TRUE(first.Build(Station()));
    EXPECT_FALSE(first.builtFromCache());
    ASSERT_EQ(Files().size(), 1u);

    NavTileMesh second(settings);
    ASSERT_TRUE(second.Build(Station()));
    EXPECT_TRUE(second.builtFromCache());
    EXPECT_EQ(second.tileCount(), first.tileCount());
    const auto bytes = TileBytes(first);
    // Without this, two meshes with no tiles would pass as equal.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(TileBytes(second), bytes);

    // Obstacles cut the kept tiles as they cut voxelised ones.
    for (NavTileMesh* mesh : {&first, &second}) {
        EXPECT_NE(mesh->AddObstacle({{0, 0, -6}, {1, 1, 1}}), 0u);
        EXPECT_TRUE(mesh->Flush());
    }
    EXPECT_EQ(TileBytes(second), TileBytes(first));
}

TEST_F(NavTileCache, ADamagedOrStaleFileIsBuiltAfreshAndWrittenAgain) {
    NavTileMesh reference(settings);
    ASSERT_TRUE(reference.Build(Station()));
    ASSERT_EQ(Files().size(), 1u);
    const std::filesystem::path file = Files().front();
    const auto bytes = TileBytes(reference);

    struct Case {
        const char* what;
        void (*spoil)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"a byte changed",
         [](const std::filesystem::path& f) {
             // Opening with in and out together keeps the contents, so one byte is overwritten and
             // the length stays the same.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(40);
             io.put('\x5a');
         }},
        {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 30); }},
        {"empty", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 0); }},
    };
    // The cases share one file and build on each other: each spoils what the previous case's
    // rebuild wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(file);
        NavTileMesh mesh(settings);
        ASSERT_TRUE(mesh.Build(Station()));
        EXPECT_FALSE(mesh.builtFromCache());
        EXPECT_EQ(TileBytes(mesh), bytes);
        NavTileMesh again(settings);
        ASSERT_TRUE(again.Build(Station()));
        EXPECT_TRUE(again.builtFromCache()) << "written again after the damaged one";
    }

    // Another station: built afresh, and the earlier station's tiles go.
    NavTileMesh longer(settings);
    ASSERT_TRUE(longer.Build(Station(18)));
    EXPECT_FALSE(longer.builtFromCache());
    ASSERT_EQ(Files().size(), 1u);
    // The file's name follows the geometry, so a new name with a count of one shows the old file
    // was removed.
    EXPECT_NE(Files().front(), file);
}

TEST_F(NavTileCache, WithNoFolderNothingIsKept) {
    NavTileMesh::SetCacheFolder("");
    NavTileMesh first(settings), second(settings);
    ASSERT_TRUE(first.Build(Station()));
    ASSERT_TRUE(second.Build(Station()));
    EXPECT_FALSE(second.builtFromCache());
    EXPECT_TRUE(Files().empty());
}

}  // namespace

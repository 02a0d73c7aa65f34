// The mesh in tiles: open ground made as one polygon a tile, the ground's edge, and tiles Recast
// builds around obstacles join into one mesh; a rebuild after a change builds only the tiles the
// change reaches; the mesh's bytes are checked before Detour reads them.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/Navigation.h"
#include "tests/navigation/NavTestSupport.h"

using namespace nav_test;

namespace {

constexpr glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec2 kHalfYard{20.0f, 15.0f};

// A 40 x 30 m yard, its top at y = 0, with a wall, a pillar and a turned block on it: several
// tiles of open ground, tiles along its edge and tiles around the obstacles.
std::vector<NavShape> Yard() {
    return {Floor({0, -0.5f, 0}, {2 * kHalfYard.x, 1, 2 * kHalfYard.y}),
            NavShape::Box(NavSurface::Obstacle, {-8, 1, 0}, kNoTurn, {1, 2, 6}),
            NavShape::Capsule(NavSurface::Obstacle, {10, 0, 5}, {10, 3, 5}, 0.5f),
            NavShape::Box(NavSurface::Obstacle, {5, 1, -8}, platform::math::Euler(0, 30, 0), {3, 2, 2})};
}

class NavTileTest : public testing::Test {
protected:
    testing_support::TestEngine t{NavContent()};
    platform::Navigation& nav = t->navigation();
    platform::NavBuildSettings settings = *t->content().navigation();
    std::vector<glm::vec3> path;
};

TEST_F(NavTileTest, OpenGroundEdgesAndBuiltTilesJoinIntoOneMesh) {
    const std::vector<NavShape> yard = Yard();
    platform::NavMeshStats stats;
    std::string failure;
    ASSERT_FALSE(platform::BuildNavMeshData(yard, settings, &stats, &failure).empty()) << failure;
    EXPECT_GT(stats.openTiles, 0) << "open ground is made without Recast";
    EXPECT_GT(stats.tiles - stats.openTiles, 2) << "the obstacles' tiles go through Recast";
    ASSERT_TRUE(nav.Build(yard, settings, &failure)) << failure;

    // Every point on the mesh can be reached from the middle of the yard, across any seam.
    const glm::vec3 middle(0, 0, -3);
    int onMesh = 0;
    for (float x = -kHalfYard.x + 1; x < kHalfYard.x; x += 1.5f) {
        for (float z = -kHalfYard.y + 1; z < kHalfYard.y; z += 1.5f) {
            glm::vec3 snapped;
            if (!nav.NearestPoint({x, 0, z}, 0.2f, &snapped))
                continue;
            ++onMesh;
            EXPECT_NEAR(snapped.y, 0.0f, 0.15f) << x << ", " << z;
            EXPECT_TRUE(nav.FindPath(middle, {x, 0, z}, path)) << x << ", " << z;
        }
    }
    EXPECT_GT(onMesh, 400) << "most of the yard is walkable";

    // Along the whole edge of the ground, open tiles and built ones alike keep the agent's radius.
    const float cell = settings.cellSize;
    auto edgeGap = [](glm::vec3 p) {
        return std::min(kHalfYard.x - std::abs(p.x), kHalfYard.y - std::abs(p.z));
    };
    for (float along = -0.9f; along <= 0.9f; along += 0.05f) {
        const glm::vec3 nearEdges[] = {{along * kHalfYard.x, 0, kHalfYard.y - 0.2f},
                                       {along * kHalfYard.x, 0, -kHalfYard.y + 0.2f},
                                       {kHalfYard.x - 0.2f, 0, along * kHalfYard.y},
                                       {-kHalfYard.x + 0.2f, 0, along * kHalfYard.y}};
        for (const glm::vec3& p : nearEdges) {
            glm::vec3 snapped;
            ASSERT_TRUE(nav.NearestPoint(p, 1.5f, &snapped)) << p.x << ", " << p.z;
            EXPECT_GE(edgeGap(snapped), settings.agentRadius - 0.01f) << p.x << ", " << p.z;
            EXPECT_LE(edgeGap(snapped), settings.agentRadius + 2 * cell + 0.01f) << p.x << ", " << p.z;
        }
    }

    // Across a row of open tiles and their seams, the way is a straight line.
    ASSERT_TRUE(nav.FindPath({-18, 0, -12}, {18, 0, -13}, path));
    EXPECT_EQ(path.size(), 2u);
    // Round the wall, from one side to the other.
    ASSERT_TRUE(nav.FindPath({-11, 0, 0}, {-5, 0, 0}, path));
    EXPECT_GT(PathLength(path), 7.5f);
    ForPointsAlong(path, [](glm::vec3 p) {
        ASSERT_FALSE(std::abs(p.x + 8) < 0.8f && std::abs(p.z) < 3.3f) << "through the wall at " << p.z;
    });
}

TEST_F(NavTileTest, ARebuildAfterAChangeTakesTheTilesItDoesNotReachFromTheBuildBefore) {
    std::vector<NavShape> yard = Yard();
    platform::NavBuiltTiles kept;
    platform::NavMeshStats first;
    ASSERT_FALSE(platform::BuildNavMeshData(yard, settings, &first, nullptr, &kept).empty());
    EXPECT_EQ(first.reusedTiles, 0);
    // A block is built in one corner of the yard.
    yard.push_back(NavShape::Box(NavSurface::Obstacle, {-16, 1, 11}, kNoTurn, {2, 2, 2}));
    platform::NavMeshStats again;
    const std::vector<unsigned char> rebuilt =
        platform::BuildNavMeshData(yard, settings, &again, nullptr, &kept);
    const std::vector<unsigned char> fresh = platform::BuildNavMeshData(yard, settings, nullptr, nullptr);
    EXPECT_EQ(rebuilt, fresh) << "the same mesh as a build from nothing";
    const int built = again.tiles - again.openTiles;
    EXPECT_GE(again.reusedTiles, built - 4) << "the block reaches four tiles at the most";
    EXPECT_LT(again.reusedTiles, built);
    // Moved by a centimetre, the block is rebuilt; the settings change every tile.
    yard.back().center.x += 0.01f;
    ASSERT_FALSE(platform::BuildNavMeshData(yard, settings, &again, nullptr, &kept).empty());
    EXPECT_LT(again.reusedTiles, built);
    platform::NavBuildSettings wider = settings;
    wider.agentRadius = 0.5f;
    ASSERT_FALSE(platform::BuildNavMeshData(yard, wider, &again, nullptr, &kept).empty());
    EXPECT_EQ(again.reusedTiles, 0);
}

TEST_F(NavTileTest, DamagedMeshBytesAreRefusedWithAReason) {
    const std::vector<NavShape> yard = Yard();
    const std::vector<unsigned char> bytes = platform::BuildNavMeshData(yard, settings, nullptr, nullptr);
    ASSERT_FALSE(bytes.empty());
    std::string failure;
    ASSERT_TRUE(platform::LoadNavMesh(bytes, &failure)) << failure;

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"cut in half", {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)}});
    cases.push_back({"one byte short", {bytes.begin(), bytes.end() - 1}});
    cases.push_back({"one byte more", bytes});
    cases.back().bytes.push_back(0);
    cases.push_back({"not this game's", bytes});
    cases.back().bytes[0] ^= 0xff;
    // The first tile's length stands just before Detour's magic number at the start of its data.
    const std::int32_t detourMagic = 'D' << 24 | 'N' << 16 | 'A' << 8 | 'V';
    std::size_t at = 0;
    while (at + 8 <= bytes.size() && std::memcmp(bytes.data() + at + 4, &detourMagic, 4) != 0)
        ++at;
    ASSERT_LE(at + 8, bytes.size());
    cases.push_back({"a tile longer than it is", bytes});
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at, 4);
    length += 4;
    std::memcpy(cases.back().bytes.data() + at, &length, 4);
    cases.push_back({"a tile's counts damaged", bytes});
    cases.back().bytes[at + 4 + 24] ^= 0x40;  // into the tile header's counts

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failure.clear();
        EXPECT_FALSE(platform::LoadNavMesh(c.bytes, &failure));
        EXPECT_FALSE(failure.empty());
    }
}

}  // namespace

// Built meshes kept by what they are built from: a changed scene builds anew, an unchanged one
// loads what was kept, and a damaged file is never trusted.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/Navigation.h"
#include "tests/navigation/NavTestSupport.h"

using namespace nav_test;
using platform::NavMeshCache;

namespace {

constexpr glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

// The cases below rely on this order: the floor is shape 0 and the wall is shape 1.
std::vector<NavShape> Yard() {
    return {Floor(), NavShape::Box(NavSurface::Obstacle, {0, 1, 0}, kNoTurn, {1, 2, 6})};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// cache reads it.
void Overwrite(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(NavMeshCache, AnyChangeToTheShapesOrSettingsMakesANewKey) {
    const platform::NavBuildSettings settings;
    const std::uint64_t base = NavMeshCache::KeyOf(Yard(), settings);
    // Yard() builds a new vector for each call, so equal keys mean the key comes from the contents
    // and not from where they are stored.
    EXPECT_EQ(NavMeshCache::KeyOf(Yard(), settings), base);

    struct Case {
        const char* what;
        std::vector<NavShape> shapes;
        platform::NavBuildSettings settings;
    };
    std::vector<Case> cases;
    // Every case starts from the untouched yard and settings and makes one change, so a key equal
    // to the base points to the single input that was left out of it.
    auto add = [&](const char* what, auto change) {
        Case c{what, Yard(), settings};
        change(c);
        cases.push_back(std::move(c));
    };
    add("a wall moved", [](Case& c) { c.shapes[1].center.x += 0.01f; });
    add("a wall became floor", [](Case& c) { c.shapes[1].surface = NavSurface::Walkable; });
    add("a wall taken away", [](Case& c) { c.shapes.pop_back(); });
    // Same shapes, other sequence: the key depends on order, so callers must list shapes in a
    // stable order to find a kept mesh again.
    add("the walls in another order", [](Case& c) { std::swap(c.shapes[0], c.shapes[1]); });
    add("a wider agent", [](Case& c) { c.settings.agentRadius += 0.1f; });
    add("finer cells", [](Case& c) { c.settings.cellSize = 0.1f; });
    // Flips the lowest layer bit, which changes the mask whatever its default is.
    add("another floor layer", [](Case& c) { c.settings.walkable.bits ^= 1u; });
    for (const Case& c : cases)
        EXPECT_NE(NavMeshCache::KeyOf(c.shapes, c.settings), base) << c.what;
}

TEST(NavMeshCache, KeepsMeshesOnDiskAndIgnoresDamagedFiles) {
    testing_support::TempDir folder;
    const std::uint64_t key = 0x1234;
    const NavMeshCache::Entry entry{{1, 2, 3, 4, 5, 6, 7, 8}, 3};
    // This cache object is gone after the statement, and each Find below uses a new one, so what
    // is found can come from the folder alone and not from memory.
    NavMeshCache(folder.path()).Store(key, entry);

    auto found = NavMeshCache(folder.path()).Find(key);  // another run
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->bytes, entry.bytes);
    EXPECT_EQ(found->polygons, 3);
    EXPECT_EQ(NavMeshCache(folder.path()).Find(key + 1), nullptr);
    EXPECT_EQ(NavMeshCache().Find(key), nullptr) << "without a folder nothing is read from disk";

    const std::filesystem::path file = NavMeshCache(folder.path()).FileOf(key);
    const std::string good = Contents(file);
    // Stores the same entry under the next key. Its mesh data is as good as the first, so when
    // these bytes are put in the first key's file, only a check of the key can turn them down.
    NavMeshCache(folder.path()).Store(key + 1, entry);
    const std::string otherKey = Contents(NavMeshCache(folder.path()).FileOf(key + 1));
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 1)},
        {"longer", good + "x"},
        {"the header only", good.substr(0, 24)},
        {"another scene's mesh", otherKey},
        {"not a mesh at all", std::string(64, 'x')},
    };
    for (const auto& [what, bytes] : damaged) {
        // Each damaged version replaces the last at the path Find looks up for this key.
        Overwrite(file, bytes);
        EXPECT_EQ(NavMeshCache(folder.path()).Find(key), nullptr) << what;
    }
    // The last damaged version is still in place here, so Store has to overwrite an existing file
    // and not skip it.
    NavMeshCache(folder.path()).Store(key, entry);  // a later build replaces it
    EXPECT_NE(NavMeshCache(folder.path()).Find(key), nullptr);
}

TEST(NavMeshCache, AKeptMeshPlansTheSamePathsAsABuiltOne) {
    testing_support::TempDir folder;
    auto options = NavContent();
    options.dataDir = folder.path();
    const std::vector<NavShape> shapes = Yard();
    std::filesystem::path file;
    // Each call starts and ends a whole engine, so successive runs share nothing but the data
    // folder. The lambda also sets `file` to where this mesh is expected, with the key taken from
    // the same shapes and settings that Build gets.
    auto plan = [&] {  // one run of the game
        testing_support::TestEngine t(options);
        const platform::NavBuildSettings& settings = *t->content().navigation();
        file = NavMeshCache(folder.path() / "navmesh").FileOf(NavMeshCache::KeyOf(shapes, settings));
        EXPECT_TRUE(t->navigation().Build(shapes, settings));
        std::vector<glm::vec3> path;
        EXPECT_TRUE(t->navigation().FindPath({-4, 0, 0}, {4, 0, 0}, path));
        return path;
    };
    const std::vector<glm::vec3> built = plan();
    // Ties the test's idea of the folder and key to the engine's; if they differed, the damage
    // below would hit a file that nobody reads.
    ASSERT_TRUE(std::filesystem::exists(file));
    // A start, at least one corner and an end make three points; a straight path would have two.
    ASSERT_GE(built.size(), 3u) << "the path goes round the wall";
    const std::string kept = Contents(file);
    // Compares every point exactly, with no tolerance.
    EXPECT_EQ(plan(), built);

    Overwrite(file, "damaged");
    EXPECT_EQ(plan(), built);
    // Holds only if building from the same input gives the same bytes each time, so anything that
    // varies between runs, such as a time stamp, would break this if written to the file.
    EXPECT_EQ(Contents(file), kept) << "the damaged file is built again";
}

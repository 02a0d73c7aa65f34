#pragma once
// Built navigation meshes kept by what they were built from: the static shapes and the build
// settings make the key, so a scene whose colliders changed gets a new mesh and an unchanged one
// loads its mesh instead of building it again. Meshes stay in memory for the run (a level played
// again) and, given a folder, on disk between runs. A file that cannot be read or does not
// match its key is ignored (and replaced by the next build).

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <span>
#include <vector>

namespace platform {

struct NavBuildSettings;
struct NavShape;

class NavMeshCache {
public:
    // An empty folder keeps meshes in memory only.
    explicit NavMeshCache(std::filesystem::path folder = {});

    // `more` adds values the mesh also depends on (a tile's place).
    static std::uint64_t KeyOf(std::span<const NavShape> shapes, const NavBuildSettings& settings,
                               std::span<const float> more = {});

    struct Entry {
        std::vector<unsigned char> bytes;  // the mesh as BuildNavMeshData made it
        int polygons = 0;
    };
    // Null when no mesh is kept for the key.
    std::shared_ptr<const Entry> Find(std::uint64_t key);
    void Store(std::uint64_t key, Entry entry);

    std::filesystem::path FileOf(std::uint64_t key) const;
    // Drops what is kept in memory (what is on disk stays).
    void ForgetMemory() { memory_.clear(); }

private:
    std::shared_ptr<const Entry> ReadFile(std::uint64_t key) const;
    void Remember(std::uint64_t key, std::shared_ptr<const Entry> entry);

    std::filesystem::path folder_;
    std::list<std::pair<std::uint64_t, std::shared_ptr<const Entry>>> memory_;  // latest first
};

}  // namespace platform

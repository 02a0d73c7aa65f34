#pragma once
// Builds a navigation mesh from world-space shapes, in square tiles: a tile with no floor is left
// out, a tile of open ground (one flat floor box and nothing else near) is one square polygon, and
// the others go through Recast. Navigation owns the result; no Recast or Detour type leaves the
// navigation sources.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class dtNavMesh;

namespace platform {

struct NavBuildSettings;
struct NavShape;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavMeshStats {
    int polygons = 0;
    int cellsX = 0;  // size of the build grid
    int cellsZ = 0;
    int tiles = 0;        // tiles with walkable polygons
    int openTiles = 0;    // of them, open ground made without Recast
    int reusedTiles = 0;  // of them, taken from the build before
};

// The tiles Recast built last time, by everything each was built from (its place, the shapes
// within its reach, the settings): a build of a layout that changed in one place (an unlocked
// floor, a built block) takes the tiles the change did not reach from here.
struct NavBuiltTiles {
    struct Tile {
        std::vector<unsigned char> bytes;
        int polygons = 0;
    };
    std::unordered_map<std::uint64_t, Tile> byKey;
};

// Null when the shapes give no walkable area or Recast fails; `failure` then says why.
NavMeshPtr BuildNavMesh(std::span<const NavShape> shapes, const NavBuildSettings& settings,
                        NavMeshStats* stats, std::string* failure);
// The same in two halves: the mesh as bytes (empty on failure), which can be kept, and a mesh
// made from such bytes (null when Detour refuses them). Given `reuse`, tiles are taken from it
// where they can be, and it is left holding this build's tiles.
std::vector<unsigned char> BuildNavMeshData(std::span<const NavShape> shapes,
                                            const NavBuildSettings& settings, NavMeshStats* stats,
                                            std::string* failure, NavBuiltTiles* reuse = nullptr);
NavMeshPtr LoadNavMesh(std::span<const unsigned char> bytes, std::string* failure);

}  // namespace platform

#pragma once
// The built-in meshes, generated in code. Each fits the unit cube around its origin:
//   Cube      1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 1 along y
//   Capsule   diameter 0.5, height 1 along y (scale it by 2 for a 1 x 2 body)
//   Plane     1 x 1 in xz, facing +y
//   Quad      1 x 1 in xy, facing -z (towards a camera that looks along +z)
// Triangles wind so that cross(b - a, c - a) points out of the surface.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/ext/vector_int3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform::gfx {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", in their index order.
std::span<const std::string_view> PrimitiveNames();
// The index of a primitive by name, or -1.
int PrimitiveIndex(std::string_view name);
// Segments round the y axis of the round ones (Sphere, Cylinder, Capsule), a multiple of 4: a
// head a tenth of the screen wide is round to half a pixel and shades smoothly, and characters
// built from dozens of them stay cheap for a software rasteriser, which sets up every triangle.
inline constexpr int kRoundSegments = 16;
// A shadow map's texel is a few centimetres: a shadow cast with half the segments (a quarter of a
// ball's triangles) looks the same.
inline constexpr int kShadowRoundSegments = 8;
// Cube, Plane and Quad come in finer grids too: `cells` along x, y and z (1 each: a face is two
// triangles). The round ones ignore it.
std::optional<MeshData> BuildPrimitive(std::string_view name, int roundSegments = kRoundSegments,
                                       glm::ivec3 cells = glm::ivec3(1));

// The renderer lights each vertex and only shadows each pixel, so the haze and the rim light,
// which change with the distance to the camera, are straight lines between vertices: a flat face
// larger than this many metres is drawn as a grid of cells no larger (up to kMaxCells along an
// axis; the ground of a whole job site is 4 to 6 m a cell).
inline constexpr float kLightingCell = 4.0f;
inline constexpr int kMaxCells = 16;
// The cells along each axis for a primitive of this size in metres: powers of two, so that a few
// meshes serve every size and instances of one size share one.
glm::ivec3 CellsFor(int primitive, const glm::vec3& size);

// A mesh to draw: a primitive in one of its grids. The primitive's own index is its one-cell id.
int MeshId(int primitive, glm::ivec3 cells);
int MeshPrimitive(int meshId);
glm::ivec3 MeshCells(int meshId);
inline constexpr int kPrimitiveCount = 6;
inline constexpr int kMeshIdCount = kPrimitiveCount * 5 * 5 * 5;
MeshData BuildMesh(int meshId, int roundSegments = kRoundSegments);

}  // namespace platform::gfx

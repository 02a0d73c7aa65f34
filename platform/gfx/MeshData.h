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
std::optional<MeshData> BuildPrimitive(std::string_view name, int roundSegments = kRoundSegments);

}  // namespace platform::gfx

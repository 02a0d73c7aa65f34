// The built-in meshes: unit sized, closed where they should be, wound outwards.

#include <array>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/gfx/MeshData.h"

namespace {

using platform::gfx::BuildPrimitive;
using platform::gfx::MeshData;

constexpr float kPi = 3.14159265f;

struct Shape {
    const char* name;
    glm::vec3 halfExtent;
    float volume;  // enclosed volume of a closed mesh; 0 for an open sheet
};

const Shape kShapes[] = {
    {"Cube", {0.5f, 0.5f, 0.5f}, 1.0f},
    {"Sphere", {0.5f, 0.5f, 0.5f}, kPi / 6.0f},
    {"Cylinder", {0.5f, 0.5f, 0.5f}, kPi / 4.0f},
    // Radius 0.25: a cylinder 0.5 long and a ball.
    {"Capsule", {0.25f, 0.5f, 0.25f}, kPi * 0.0625f * 0.5f + 4.0f / 3.0f * kPi * 0.015625f},
    {"Plane", {0.5f, 0.0f, 0.5f}, 0.0f},
    {"Quad", {0.5f, 0.5f, 0.0f}, 0.0f},
};

// Sum of the signed tetrahedra from the origin: the volume when every face winds outwards.
float SignedVolume(const MeshData& mesh) {
    double volume = 0.0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

// A vertex's place to a tenth of a millimetre, so the copies along a seam or at a pole are one.
using Corner = std::array<long, 3>;
Corner At(const MeshData& mesh, std::uint32_t index) {
    const glm::vec3 p = mesh.vertices[index].position * 1e4f;
    return {std::lround(p.x), std::lround(p.y), std::lround(p.z)};
}

void ExpectSound(const Shape& shape, int segments, glm::ivec3 cells = glm::ivec3(1)) {
    SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(segments) + " segments, cells " +
                 std::to_string(cells.x) + " " + std::to_string(cells.y) + " " + std::to_string(cells.z));
    const std::optional<MeshData> mesh = BuildPrimitive(shape.name, segments, cells);
    ASSERT_TRUE(mesh.has_value());
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);

    glm::vec3 low(1e9f), high(-1e9f);
    for (const platform::gfx::MeshVertex& vertex : mesh->vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        EXPECT_GE(vertex.uv.x, 0.0f);
        EXPECT_LE(vertex.uv.x, 1.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(high[axis], shape.halfExtent[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(low[axis], -shape.halfExtent[axis], 1e-4f) << "axis " << axis;
    }
    std::map<std::pair<Corner, Corner>, int> edges;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        ASSERT_LT(mesh->indices[i + 2], mesh->vertices.size());
        const auto& a = mesh->vertices[mesh->indices[i]];
        const auto& b = mesh->vertices[mesh->indices[i + 1]];
        const auto& c = mesh->vertices[mesh->indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        // The winding agrees with the shading normals.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
        for (std::size_t k = 0; k < 3; ++k)
            ++edges[{At(*mesh, mesh->indices[i + k]), At(*mesh, mesh->indices[i + (k + 1) % 3])}];
    }
    if (shape.volume <= 0.0f)
        return;
    // Closed: every edge is met once each way, by two faces wound alike.
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1) << "an edge met twice the same way";
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << "an open edge";
    }
    // Facets cut a little inside the round surface, never outside it: at most by the share a
    // polygon of that many sides leaves of its circle, in each of three directions.
    const float n = static_cast<float>(segments);
    const float polygon = n * std::sin(2.0f * kPi / n) / (2.0f * kPi);
    EXPECT_LE(SignedVolume(*mesh), shape.volume * 1.001f);
    EXPECT_GE(SignedVolume(*mesh), shape.volume * polygon * polygon * polygon);
}

// Each shape as drawn and as it casts its shadow, with fewer segments round.
TEST(Primitives, AreUnitSizedClosedWithUnitNormalsAndOutwardWinding) {
    for (const int segments : {platform::gfx::kRoundSegments, platform::gfx::kShadowRoundSegments}) {
        for (const Shape& shape : kShapes)
            ExpectSound(shape, segments);
    }
}

// A finer grid is the same shape, still closed where it was (the faces meeting at an edge cut it
// alike), with two triangles a cell.
TEST(Primitives, FlatOnesInFinerGridsAreTheSameShapes) {
    for (const glm::ivec3 cells : {glm::ivec3(16, 1, 4), glm::ivec3(2, 8, 1)}) {
        for (const Shape& shape : kShapes) {
            ExpectSound(shape, platform::gfx::kRoundSegments, cells);
            const std::size_t triangles =
                BuildPrimitive(shape.name, platform::gfx::kRoundSegments, cells)->indices.size() / 3;
            const std::size_t plain = BuildPrimitive(shape.name)->indices.size() / 3;
            const std::string_view name = shape.name;
            if (name == "Cube")
                EXPECT_EQ(triangles, 4u * (cells.x * cells.y + cells.y * cells.z + cells.z * cells.x));
            else if (name == "Plane")
                EXPECT_EQ(triangles, 2u * cells.x * cells.z);
            else if (name == "Quad")
                EXPECT_EQ(triangles, 2u * cells.x * cells.y);
            else
                EXPECT_EQ(triangles, plain) << name;
        }
    }
}

// Sizes in metres to the cells along each axis: none larger than the lighting cell where the
// grid allows, in powers of two.
TEST(Primitives, LargeFlatFacesAreDrawnInCellsOfAFewMetres) {
    using platform::gfx::CellsFor;
    using platform::gfx::PrimitiveIndex;
    const struct {
        const char* mesh;
        glm::vec3 size;
        glm::ivec3 cells;
    } cases[] = {
        {"Cube", {3, 3, 3}, {1, 1, 1}},          {"Cube", {4, 4.01f, 0.1f}, {1, 2, 1}},
        {"Cube", {5.5f, 2.3f, 0.3f}, {2, 1, 1}}, {"Cube", {0.1f, 0.1f, 16}, {1, 1, 4}},
        {"Cube", {13, 1, 90}, {4, 1, 16}},       {"Cube", {400, 1, 70}, {16, 1, 16}},
        {"Plane", {20, 1, 20}, {8, 1, 8}},       {"Quad", {-9, 9, 1}, {4, 4, 1}},
        {"Sphere", {50, 50, 50}, {1, 1, 1}},     {"Cylinder", {3.4f, 7, 3.4f}, {1, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellsFor(PrimitiveIndex(c.mesh), c.size), c.cells)
            << c.mesh << " " << c.size.x << " x " << c.size.y << " x " << c.size.z;
}

// An id names its primitive and grid; a primitive in one cell is its own index.
TEST(Primitives, MeshIdsNameThePrimitiveAndItsGrid) {
    using namespace platform::gfx;
    for (std::string_view name : PrimitiveNames()) {
        const int primitive = PrimitiveIndex(name);
        EXPECT_EQ(MeshId(primitive, glm::ivec3(1)), primitive);
        const bool flat = name == "Cube" || name == "Plane" || name == "Quad";
        for (const glm::ivec3 cells : {glm::ivec3(1, 2, 4), glm::ivec3(16, 8, 16), glm::ivec3(16, 16, 16)}) {
            const int id = MeshId(primitive, cells);
            ASSERT_GE(id, 0);
            ASSERT_LT(id, kMeshIdCount);
            EXPECT_EQ(MeshPrimitive(id), primitive) << name;
            EXPECT_EQ(MeshCells(id), flat ? cells : glm::ivec3(1)) << name;
            EXPECT_EQ(BuildMesh(id).indices.size(),
                      BuildPrimitive(name, kRoundSegments, MeshCells(id))->indices.size());
        }
    }
}

TEST(Primitives, ShadowCastersOfRoundOnesHaveFewerTriangles) {
    for (std::string_view name : platform::gfx::PrimitiveNames()) {
        const std::size_t full = BuildPrimitive(name)->indices.size();
        const std::size_t cast = BuildPrimitive(name, platform::gfx::kShadowRoundSegments)->indices.size();
        if (name == "Sphere" || name == "Cylinder" || name == "Capsule")
            EXPECT_LE(cast * 2, full + 24) << name;
        else
            EXPECT_EQ(cast, full) << name;
    }
}

TEST(Primitives, FlatOnesFaceUpAndTowardsACameraLookingAlongZ) {
    for (const auto& [name, normal] :
         {std::pair{"Plane", glm::vec3(0, 1, 0)}, std::pair{"Quad", glm::vec3(0, 0, -1)}}) {
        const std::optional<MeshData> mesh = BuildPrimitive(name);
        ASSERT_TRUE(mesh.has_value());
        for (const platform::gfx::MeshVertex& vertex : mesh->vertices)
            EXPECT_EQ(vertex.normal, normal) << name;
    }
}

TEST(Primitives, AreFoundByNameOnly) {
    for (std::string_view name : platform::gfx::PrimitiveNames()) {
        EXPECT_EQ(
            platform::gfx::PrimitiveNames()[static_cast<std::size_t>(platform::gfx::PrimitiveIndex(name))],
            name);
    }
    EXPECT_EQ(platform::gfx::PrimitiveIndex("cube"), -1);
    EXPECT_FALSE(BuildPrimitive("Cone").has_value());
}

}  // namespace

/*
 * Builds the vertices and indices of six primitives, centred on the origin and within a cube of
 * side 1, which the culling radius in DrawBatches.cpp counts on. Flat shapes are grids made by
 * AddFace; round ones are a profile of rings turned about y by AddRevolution, with AddDisc closing
 * the cylinder. CellsFor picks a grid for a size, MeshId packs it with the primitive into the
 * number batches are grouped by, and BuildMesh unpacks that number to make the mesh. A primitive's
 * index is its place in kNames.
 */
#include "platform/gfx/MeshData.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "platform/core/Assert.h"

namespace platform::gfx {
namespace {

constexpr float kPi = 3.14159265358979f;
// The switch in BuildPrimitive and the numbers in IsFlatFaced follow this order and must change
// with it.
constexpr std::array<std::string_view, kPrimitiveCount> kNames{"Cube",    "Sphere", "Cylinder",
                                                               "Capsule", "Plane",  "Quad"};

void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 pa = mesh.vertices[a].position;
    const glm::vec3 cross = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    // The squared length is compared with a small number, not 0: the cosine of a rounded pi/2 is
    // not quite 0, so a pole's points may lie a hair apart.
    if (glm::dot(cross, cross) < 1e-14f)
        return;  // a pole's sliver
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat square face of side 1 centred on `centre`, spanning u and v, facing `normal`, as a grid
// of `cellsU` x `cellsV` cells; the texture's s runs along u and t along v.
void AddFace(MeshData& mesh, glm::vec3 centre, glm::vec3 normal, glm::vec3 u, glm::vec3 v, int cellsU = 1,
             int cellsV = 1) {
    // Indices start after the vertices already there, so faces can be added in turn. They share no
    // corners, which keeps a cube's edges sharp.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= cellsV; ++j) {
        for (int i = 0; i <= cellsU; ++i) {
            const glm::vec2 st(static_cast<float>(i) / static_cast<float>(cellsU),
                               static_cast<float>(j) / static_cast<float>(cellsV));
            mesh.vertices.push_back({centre + (st.x - 0.5f) * u + (st.y - 0.5f) * v, normal, st});
        }
    }
    // Triangles must run counter-clockwise seen from the normal's side. On the cube's +x face u is
    // z and v is y, so u x v is -x, against the normal, and the second order below is used.
    const bool counter = glm::dot(glm::cross(u, v), normal) > 0.0f;
    const auto row = static_cast<std::uint32_t>(cellsU + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cellsV); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cellsU); ++i) {
            // The corners go round the cell. With cellsU 2 and base 0, a row has 3 vertices, so
            // cell i 0, j 1 has a 3, b 4, c 7, d 6.
            const std::uint32_t a = base + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            if (counter)
                mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
            else
                mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
        }
    }
}

// One ring of a surface turned about y: radius, height and the profile's outward normal
// (radial, vertical) there.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;
    float t;  // texture t, 1 at the top
};

// The surface made by turning the profile (listed from top to bottom) about the y axis.
void AddRevolution(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const ProfilePoint& point : profile) {
        // Runs to `segments` inclusive: the last vertex lies on the first, but has s 1 instead of
        // 0, so the texture does not run backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            const float s = static_cast<float>(j) / static_cast<float>(segments);
            const float phi = 2.0f * kPi * s;
            const glm::vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
            mesh.vertices.push_back(
                {radial * point.radius + glm::vec3(0.0f, point.y, 0.0f),
                 glm::normalize(radial * point.normal.x + glm::vec3(0.0f, point.normal.y, 0.0f)),
                 {s, point.t}});
        }
    }
    const auto ring = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (std::uint32_t j = 0; j + 1 < ring; ++j) {
            const std::uint32_t a = base + i * ring + j;
            const std::uint32_t below = a + ring;
            // At the top pole a and a + 1 coincide and this triangle is dropped; at the bottom
            // pole the next one is.
            AddTriangle(mesh, a, a + 1, below);
            AddTriangle(mesh, a + 1, below + 1, below);
        }
    }
}

// A flat round cap at height y, facing up (+1) or down (-1).
void AddDisc(MeshData& mesh, float y, float radius, float facing, int segments) {
    // The cap has its own rim vertices, as its normal differs from the side's.
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec3 normal(0.0f, facing, 0.0f);
    mesh.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        const glm::vec2 ring(std::cos(phi), std::sin(phi));
        mesh.vertices.push_back({{ring.x * radius, y, ring.y * radius}, normal, ring * 0.5f + 0.5f});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        const std::uint32_t a = centre + 1 + j;
        // Angles grow from +x towards +z, which is clockwise seen from above, so the upper cap
        // takes the rim backwards.
        if (facing > 0.0f)
            AddTriangle(mesh, centre, a + 1, a);
        else
            AddTriangle(mesh, centre, a, a + 1);
    }
}

// A quarter circle of the profile, from angle `from` to `to` (0 is the equator, pi/2 the top).
void AddArc(std::vector<ProfilePoint>& profile, float radius, float centreY, float from, float to, float tTop,
            float tBottom, int steps) {
    // Both ends are included, so `steps` steps add steps + 1 points.
    for (int i = 0; i <= steps; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        const float angle = from + (to - from) * k;
        const glm::vec2 normal(std::cos(angle), std::sin(angle));
        profile.push_back(
            {radius * normal.x, centreY + radius * normal.y, normal, tTop + (tBottom - tTop) * k});
    }
}

MeshData Cube(glm::ivec3 cells) {
    MeshData mesh;
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // A face takes its cell counts from the axes it spans, so two faces meeting at an edge divide
    // it at the same points and leave no cracks.
    AddFace(mesh, 0.5f * x, x, z, y, cells.z, cells.y);
    AddFace(mesh, -0.5f * x, -x, -z, y, cells.z, cells.y);
    AddFace(mesh, 0.5f * y, y, x, z, cells.x, cells.z);
    AddFace(mesh, -0.5f * y, -y, x, -z, cells.x, cells.z);
    AddFace(mesh, 0.5f * z, z, -x, y, cells.x, cells.y);
    AddFace(mesh, -0.5f * z, -z, x, y, cells.x, cells.y);
    return mesh;
}

MeshData Sphere(int segments) {
    std::vector<ProfilePoint> profile;
    // Half as many steps as segments keeps the angles equal: 16 segments give 8 steps of 22.5
    // degrees, both ways.
    AddArc(profile, 0.5f, 0.0f, kPi / 2.0f, -kPi / 2.0f, 1.0f, 0.0f, segments / 2);
    MeshData mesh;
    AddRevolution(mesh, profile, segments);
    return mesh;
}

MeshData Cylinder(int segments) {
    MeshData mesh;
    // Two rings with level normals make the side.
    AddRevolution(mesh, {{0.5f, 0.5f, {1.0f, 0.0f}, 1.0f}, {0.5f, -0.5f, {1.0f, 0.0f}, 0.0f}}, segments);
    AddDisc(mesh, 0.5f, 0.5f, 1.0f, segments);
    AddDisc(mesh, -0.5f, 0.5f, -1.0f, segments);
    return mesh;
}

MeshData Capsule(int segments) {
    // The capsule is 1 high and 0.5 wide: the end centres sit at y 0.25 and -0.25, and the ends
    // reach 0.5 and -0.5.
    constexpr float kRadius = 0.25f;
    constexpr float kHalfSide = 0.5f - kRadius;
    std::vector<ProfilePoint> profile;
    AddArc(profile, kRadius, kHalfSide, kPi / 2.0f, 0.0f, 1.0f, 0.75f, segments / 4);
    // The straight side needs no points of its own: AddRevolution joins the last ring above (t
    // 0.75) to the first one here (t 0.25).
    AddArc(profile, kRadius, -kHalfSide, 0.0f, -kPi / 2.0f, 0.25f, 0.0f, segments / 4);
    MeshData mesh;
    AddRevolution(mesh, profile, segments);
    return mesh;
}

MeshData Plane(glm::ivec3 cells) {
    MeshData mesh;
    AddFace(mesh, glm::vec3(0.0f), {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, cells.x, cells.z);
    return mesh;
}

MeshData Quad(glm::ivec3 cells) {
    MeshData mesh;
    AddFace(mesh, glm::vec3(0.0f), {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, cells.x, cells.y);
    return mesh;
}

bool IsFlatFaced(int primitive) {
    return primitive == 0 || primitive == 4 || primitive == 5;
}

// Cells along an axis as a power of two, 1 to kMaxCells: its exponent, 0 to 4.
constexpr int kCellSteps = 5;
// Rounds up to a power of two and stops at the highest step: 5 cells give exponent 3, so 8 cells;
// 20 give 4, so 16. Anything up to 1 gives 0.
int CellExponent(int cells) {
    int exponent = 0;
    while (exponent + 1 < kCellSteps && (1 << exponent) < cells)
        ++exponent;
    return exponent;
}

}  // namespace

std::span<const std::string_view> PrimitiveNames() {
    return kNames;
}

int PrimitiveIndex(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Flat shapes use only `cells` and round ones only `roundSegments`, yet both are checked whatever
// the name. An unknown name gives nullopt.
std::optional<MeshData> BuildPrimitive(std::string_view name, int roundSegments, glm::ivec3 cells) {
    PC_ASSERT(roundSegments >= 4 && roundSegments % 4 == 0,
              "pass BuildPrimitive a multiple of 4 segments: the capsule's ends take a quarter each");
    PC_ASSERT(glm::all(glm::greaterThanEqual(cells, glm::ivec3(1))),
              "pass BuildPrimitive at least one cell along every axis");
    switch (PrimitiveIndex(name)) {
        case 0:
            return Cube(cells);
        case 1:
            return Sphere(roundSegments);
        case 2:
            return Cylinder(roundSegments);
        case 3:
            return Capsule(roundSegments);
        case 4:
            return Plane(cells);
        case 5:
            return Quad(cells);
        default:
            return std::nullopt;
    }
}

// Rounding to powers of two lets things of similar size share a mesh, and so a batch.
glm::ivec3 CellsFor(int primitive, const glm::vec3& size) {
    if (!IsFlatFaced(primitive))
        return glm::ivec3(1);
    glm::ivec3 cells(1);
    for (int axis = 0; axis < 3; ++axis) {
        // The size may be negative, as in a mirrored scale; a size of 0 still gets one cell.
        const float wanted = std::ceil(std::abs(size[axis]) / kLightingCell);
        // The limit is tested as a float, because converting a float too large for an int is
        // undefined.
        const int at =
            wanted >= static_cast<float>(kMaxCells) ? kMaxCells : std::max(static_cast<int>(wanted), 1);
        cells[axis] = 1 << CellExponent(at);
    }
    return cells;
}

int MeshId(int primitive, glm::ivec3 cells) {
    PC_ASSERT(primitive >= 0 && primitive < kPrimitiveCount,
              "pass MeshId a primitive's index (PrimitiveIndex)");
    // Round shapes have no grid, so their id is the plain index and cannot split into several
    // meshes.
    if (!IsFlatFaced(primitive))
        cells = glm::ivec3(1);
    // The exponents are base 5 digits, x lowest. A Plane (4) with cells 4, 1, 2 has exponents 2,
    // 0, 1, so code 2 + 5 * (0 + 5 * 1) = 27 and id 4 + 6 * 27 = 166. The highest code, 124, fits
    // the 7 bits SortKey in DrawBatches.cpp leaves for it; more steps would not.
    const int code =
        CellExponent(cells.x) + kCellSteps * (CellExponent(cells.y) + kCellSteps * CellExponent(cells.z));
    return primitive + kPrimitiveCount * code;
}

int MeshPrimitive(int meshId) {
    // The result is itself a valid id, that of the primitive with one cell along each axis.
    return meshId % kPrimitiveCount;
}

glm::ivec3 MeshCells(int meshId) {
    // Undoes MeshId: 166 / 6 is 27, whose digits 2, 0, 1 give cells 4, 1, 2.
    const int code = meshId / kPrimitiveCount;
    return {1 << (code % kCellSteps), 1 << (code / kCellSteps % kCellSteps),
            1 << (code / (kCellSteps * kCellSteps))};
}

MeshData BuildMesh(int meshId, int roundSegments) {
    PC_ASSERT(meshId >= 0 && meshId < kMeshIdCount, "pass BuildMesh an id from MeshId");
    // The name comes from kNames, so BuildPrimitive finds it and the optional holds a mesh.
    return *BuildPrimitive(kNames[static_cast<std::size_t>(MeshPrimitive(meshId))], roundSegments,
                           MeshCells(meshId));
}

}  // namespace platform::gfx

#include "platform/gfx/MeshData.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Assert.h"

namespace platform::gfx {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr std::array<std::string_view, 6> kNames{"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"};

void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 pa = mesh.vertices[a].position;
    const glm::vec3 cross = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    if (glm::dot(cross, cross) < 1e-14f)
        return;  // a pole's sliver
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat square face of side 1 centred on `centre`, spanning u and v, facing `normal`; the
// texture's s runs along u and t along v.
void AddFace(MeshData& mesh, glm::vec3 centre, glm::vec3 normal, glm::vec3 u, glm::vec3 v) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec2 corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const glm::vec2& st : corners)
        mesh.vertices.push_back({centre + (st.x - 0.5f) * u + (st.y - 0.5f) * v, normal, st});
    if (glm::dot(glm::cross(u, v), normal) > 0.0f) {
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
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
            AddTriangle(mesh, a, a + 1, below);
            AddTriangle(mesh, a + 1, below + 1, below);
        }
    }
}

// A flat round cap at height y, facing up (+1) or down (-1).
void AddDisc(MeshData& mesh, float y, float radius, float facing, int segments) {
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
        if (facing > 0.0f)
            AddTriangle(mesh, centre, a + 1, a);
        else
            AddTriangle(mesh, centre, a, a + 1);
    }
}

// A quarter circle of the profile, from angle `from` to `to` (0 is the equator, pi/2 the top).
void AddArc(std::vector<ProfilePoint>& profile, float radius, float centreY, float from, float to, float tTop,
            float tBottom, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        const float angle = from + (to - from) * k;
        const glm::vec2 normal(std::cos(angle), std::sin(angle));
        profile.push_back(
            {radius * normal.x, centreY + radius * normal.y, normal, tTop + (tBottom - tTop) * k});
    }
}

MeshData Cube() {
    MeshData mesh;
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    AddFace(mesh, 0.5f * x, x, z, y);
    AddFace(mesh, -0.5f * x, -x, -z, y);
    AddFace(mesh, 0.5f * y, y, x, z);
    AddFace(mesh, -0.5f * y, -y, x, -z);
    AddFace(mesh, 0.5f * z, z, -x, y);
    AddFace(mesh, -0.5f * z, -z, x, y);
    return mesh;
}

MeshData Sphere(int segments) {
    std::vector<ProfilePoint> profile;
    AddArc(profile, 0.5f, 0.0f, kPi / 2.0f, -kPi / 2.0f, 1.0f, 0.0f, segments / 2);
    MeshData mesh;
    AddRevolution(mesh, profile, segments);
    return mesh;
}

MeshData Cylinder(int segments) {
    MeshData mesh;
    AddRevolution(mesh, {{0.5f, 0.5f, {1.0f, 0.0f}, 1.0f}, {0.5f, -0.5f, {1.0f, 0.0f}, 0.0f}}, segments);
    AddDisc(mesh, 0.5f, 0.5f, 1.0f, segments);
    AddDisc(mesh, -0.5f, 0.5f, -1.0f, segments);
    return mesh;
}

MeshData Capsule(int segments) {
    constexpr float kRadius = 0.25f;
    constexpr float kHalfSide = 0.5f - kRadius;
    std::vector<ProfilePoint> profile;
    AddArc(profile, kRadius, kHalfSide, kPi / 2.0f, 0.0f, 1.0f, 0.75f, segments / 4);
    AddArc(profile, kRadius, -kHalfSide, 0.0f, -kPi / 2.0f, 0.25f, 0.0f, segments / 4);
    MeshData mesh;
    AddRevolution(mesh, profile, segments);
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    AddFace(mesh, glm::vec3(0.0f), {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    AddFace(mesh, glm::vec3(0.0f), {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    return mesh;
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

std::optional<MeshData> BuildPrimitive(std::string_view name, int roundSegments) {
    PC_ASSERT(roundSegments >= 4 && roundSegments % 4 == 0,
              "pass BuildPrimitive a multiple of 4 segments: the capsule's ends take a quarter each");
    switch (PrimitiveIndex(name)) {
        case 0:
            return Cube();
        case 1:
            return Sphere(roundSegments);
        case 2:
            return Cylinder(roundSegments);
        case 3:
            return Capsule(roundSegments);
        case 4:
            return Plane();
        case 5:
            return Quad();
        default:
            return std::nullopt;
    }
}

}  // namespace platform::gfx

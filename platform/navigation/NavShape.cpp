/*
 * Builds the shapes and turns each kind into triangles. A box is made from its eight corners,
 * while spheres and capsules share one routine that stacks rings around a core segment. Both hand
 * their triangles to AddFacingOut, which settles the winding against a point inside the solid.
 * Vertex order at the callers therefore does not matter, and a box mirrored by a negative scale
 * still faces outwards.
 */
#include "platform/navigation/NavShape.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace platform {

namespace {

constexpr int kRingSegments = 12;  // around a sphere or capsule
// With 3 stacks a quarter turn is split into bands of 30 degrees.
constexpr int kCapStacks = 3;      // latitude bands of each half sphere

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& point) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // A segment with practically no length would divide by zero below; either end is the answer
    // then.
    if (lengthSquared <= 1e-12f)
        return a;
    const float t = std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

// Adds the triangle facing away from `inner` (a point inside the convex solid); drops slivers.
void AddFacingOut(std::vector<glm::vec3>& out, const glm::vec3& inner, glm::vec3 a, glm::vec3 b,
                  glm::vec3 c) {
    // The cross product is twice the triangle's area long, so the squared test drops areas up to
    // about 5e-8. This removes the collapsed triangles at the poles of a capsule.
    const glm::vec3 normal = glm::cross(b - a, c - a);
    if (glm::dot(normal, normal) <= 1e-14f)
        return;
    // A normal pointing from the triangle's middle back towards inner means the winding is
    // reversed, and swapping two corners turns it round.
    if (glm::dot(normal, (a + b + c) / 3.0f - inner) < 0.0f)
        std::swap(b, c);
    out.insert(out.end(), {a, b, c});
}

void AppendBox(const NavShape& box, std::vector<glm::vec3>& out) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs for x, y and z: corner 5 (binary 101) is (+, -, +). The
        // face table below relies on this numbering.
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[static_cast<std::size_t>(i)] = box.center + box.halfAxes * sign;
    }
    // Each face as four corner indices around it.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& face : kFaces) {
        const glm::vec3& a = corners[static_cast<std::size_t>(face[0])];
        const glm::vec3& b = corners[static_cast<std::size_t>(face[1])];
        const glm::vec3& c = corners[static_cast<std::size_t>(face[2])];
        const glm::vec3& d = corners[static_cast<std::size_t>(face[3])];
        // The corners run around the face, so the two triangles on either side of the diagonal a-c
        // cover it without overlap.
        AddFacingOut(out, box.center, a, b, c);
        AddFacingOut(out, box.center, a, c, d);
    }
}

// A sphere is a capsule whose segment has no length.
void AppendCapsule(const glm::vec3& a, const glm::vec3& b, float radius, std::vector<glm::vec3>& out) {
    glm::vec3 axis = b - a;
    axis = glm::dot(axis, axis) > 1e-12f ? glm::normalize(axis) : glm::vec3(0.0f, 1.0f, 0.0f);
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero and could not be normalized. An upright capsule therefore uses x.
    const glm::vec3 helper =
        std::abs(axis.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 p = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 q = glm::cross(axis, p);

    // Rings from the pole below a to the pole above b.
    struct Ring {
        glm::vec3 center;
        float radius;
    };
    // Eight rings result: latitudes -90, -60, -30 and 0 degrees around a, then 0, 30, 60 and 90
    // around b. The band between the two equators is the capsule's straight side; for a sphere
    // they coincide and its triangles are dropped as slivers.
    std::vector<Ring> rings;
    const float quarter = 1.57079632679f;
    for (int i = 0; i <= kCapStacks; ++i) {
        const float latitude = -quarter + quarter * static_cast<float>(i) / kCapStacks;
        rings.push_back({a + axis * (radius * std::sin(latitude)), radius * std::cos(latitude)});
    }
    for (int i = 0; i <= kCapStacks; ++i) {
        const float latitude = quarter * static_cast<float>(i) / kCapStacks;
        rings.push_back({b + axis * (radius * std::sin(latitude)), radius * std::cos(latitude)});
    }
    // Segment 12 is a full turn and lands on segment 0 up to rounding, so s + 1 needs no wrapping.
    auto point = [&](const Ring& ring, int segment) {
        const float angle = 6.28318530718f * static_cast<float>(segment) / kRingSegments;
        return ring.center + (p * std::cos(angle) + q * std::sin(angle)) * ring.radius;
    };
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < kRingSegments; ++s) {
            const glm::vec3 v00 = point(rings[r], s);
            const glm::vec3 v01 = point(rings[r], s + 1);
            const glm::vec3 v10 = point(rings[r + 1], s);
            const glm::vec3 v11 = point(rings[r + 1], s + 1);
            // The core point nearest the middle of the patch lies inside the solid and serves both
            // triangles as reference.
            const glm::vec3 inner = ClosestOnSegment(a, b, (v00 + v11) * 0.5f);
            AddFacingOut(out, inner, v00, v01, v11);
            AddFacingOut(out, inner, v00, v11, v10);
        }
    }
}

}  // namespace

NavShape NavShape::Box(NavSurface surface, const glm::vec3& center, const glm::mat3& halfAxes) {
    NavShape shape;
    shape.kind = Kind::Box;
    shape.surface = surface;
    shape.center = center;
    shape.halfAxes = halfAxes;
    return shape;
}

// Scales the rotation's columns to half the size: a size of 4 along x gives a first column of
// length 2.
NavShape NavShape::Box(NavSurface surface, const glm::vec3& center, const glm::quat& rotation,
                       const glm::vec3& size) {
    const glm::mat3 turn = glm::mat3_cast(rotation);
    glm::mat3 halfAxes;
    for (int i = 0; i < 3; ++i)
        halfAxes[i] = turn[i] * (size[i] * 0.5f);
    return Box(surface, center, halfAxes);
}

NavShape NavShape::Sphere(NavSurface surface, const glm::vec3& center, float radius) {
    NavShape shape;
    shape.kind = Kind::Sphere;
    shape.surface = surface;
    shape.center = center;
    // Both ends sit on the centre, which keeps the segment fields valid for a sphere as well.
    shape.segmentA = shape.segmentB = center;
    shape.radius = radius;
    return shape;
}

NavShape NavShape::Capsule(NavSurface surface, const glm::vec3& a, const glm::vec3& b, float radius) {
    NavShape shape;
    shape.kind = Kind::Capsule;
    shape.surface = surface;
    shape.center = (a + b) * 0.5f;
    shape.segmentA = a;
    shape.segmentB = b;
    shape.radius = radius;
    return shape;
}

// Adds to what the vector already holds, so several shapes can be gathered in one list.
void NavShape::AppendTriangles(std::vector<glm::vec3>& triangles) const {
    switch (kind) {
        case Kind::Box:
            AppendBox(*this, triangles);
            break;
        case Kind::Sphere:
            AppendCapsule(center, center, radius, triangles);
            break;
        case Kind::Capsule:
            AppendCapsule(segmentA, segmentB, radius, triangles);
            break;
    }
}

}  // namespace platform

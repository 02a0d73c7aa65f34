#pragma once
// A world-space shape the navigation mesh is built from: an oriented box (any affine frame, so
// rotated and scaled boxes stay exact), a sphere or a capsule, either floor or obstacle.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace platform {

enum class NavSurface { Walkable, Obstacle };

struct NavShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    NavSurface surface = NavSurface::Walkable;
    glm::vec3 center{0.0f};    // box and sphere
    glm::mat3 halfAxes{0.5f};  // box: columns are the half-extent vectors in world space
    glm::vec3 segmentA{0.0f};  // capsule: the ends of its core segment
    glm::vec3 segmentB{0.0f};
    float radius = 0.5f;  // sphere and capsule

    static NavShape Box(NavSurface surface, const glm::vec3& center, const glm::mat3& halfAxes);
    static NavShape Box(NavSurface surface, const glm::vec3& center, const glm::quat& rotation,
                        const glm::vec3& size);
    static NavShape Sphere(NavSurface surface, const glm::vec3& center, float radius);
    static NavShape Capsule(NavSurface surface, const glm::vec3& a, const glm::vec3& b, float radius);

    // Appends the shape's surface as triangles (three points each) facing outwards.
    void AppendTriangles(std::vector<glm::vec3>& triangles) const;
};

}  // namespace platform

#pragma once
// What a collider's fields and its object's scale make of its shape, shared by the Bullet shapes
// and the world bounds. Private to platform/physics.

#include <string>

#include <glm/vec3.hpp>

class btCollisionShape;

namespace platform {

class Collider;

namespace physics_detail {

enum class ShapeKind { Box, Sphere, Capsule };

ShapeKind KindOf(const Collider& collider);

// The collider's own values; a change of any of them rebuilds the shape.
struct ShapeKey {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.0f};  // box
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule
    int direction = 1;     // capsule
    glm::vec3 center{0.0f};
    bool isTrigger = false;
    float friction = 0.5f;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

ShapeKey KeyOf(const Collider& collider, ShapeKind kind);

// The shape in world units: the key's dimensions times the object's scale (absolute values);
// its centre is placed by the object's transform.
struct ScaledShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float halfSegment = 0.5f;     // capsule: half the distance between the caps' centres
    int axis = 1;                 // capsule
};

// Sizes below a small minimum are raised to it and a capsule's axis is kept in 0..2; `problem`
// then says what was wrong, for the log.
ScaledShape Scale(const ShapeKey& key, const glm::vec3& scale, std::string* problem = nullptr);

// A new Bullet shape, owned by the caller.
btCollisionShape* MakeShape(const ScaledShape& shape);

}  // namespace physics_detail
}  // namespace platform

#pragma once
// What a collider's fields and its object's scale make of its shape, shared by the Bullet shapes
// and the world bounds. Private to platform/physics.

#include <cstring>
#include <string>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

class btCollisionShape;

namespace platform::physics_detail {

enum class ShapeKind { Box, Sphere, Capsule };

// Bit for bit: cheaper than comparing floats, and a NaN that stays put is no change.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Scales read from a world matrix: a turn alone leaves float noise in the column lengths
// (0.99999994 for 1), which is not a resize.
bool SameScale(const glm::vec3& a, const glm::vec3& b);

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
    friend bool operator==(const ShapeKey& a, const ShapeKey& b) {
        return a.kind == b.kind && SameBits(a.size, b.size) && SameBits(a.radius, b.radius) &&
               SameBits(a.height, b.height) && a.direction == b.direction && SameBits(a.center, b.center) &&
               a.isTrigger == b.isTrigger && SameBits(a.friction, b.friction);
    }
};

// Read before every step and query: kept inline.
inline ShapeKey KeyOf(const Collider& collider, ShapeKind kind) {
    ShapeKey key;
    key.kind = kind;
    key.center = collider.center;
    key.isTrigger = collider.isTrigger;
    key.friction = collider.friction;
    switch (kind) {
        case ShapeKind::Box:
            key.size = static_cast<const BoxCollider&>(collider).size;
            break;
        case ShapeKind::Sphere:
            key.radius = static_cast<const SphereCollider&>(collider).radius;
            break;
        case ShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            key.radius = capsule.radius;
            key.height = capsule.height;
            key.direction = capsule.direction;
            break;
        }
    }
    return key;
}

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

}  // namespace platform::physics_detail

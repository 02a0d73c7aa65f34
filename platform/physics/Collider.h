#pragma once
// Colliders: a shape on a scene object, solid or a trigger. A collider without a rigid body on
// its object (or a parent) is static; static colliders also feed the navigation mesh.
// Contacts go to every component on both objects (Component's contact hooks).

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class RigidBody;
class PhysicsWorld;

class Collider : public Component {
public:
    static constexpr std::string_view kTypeName = "Collider";
    static void Describe(TypeBuilder<Collider>& type);

    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local frame

    // The rigid body this collider moves with (on its object or a parent), or null.
    RigidBody* attachedRigidBody() const;

    // World-space axis-aligned bounds of the shape (navigation build, queries, drawing).
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };
    virtual Bounds WorldBounds() const = 0;

protected:
    Collider() = default;
    friend class PhysicsWorld;
};

class BoxCollider final : public Collider {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    static void Describe(TypeBuilder<BoxCollider>& type);
    glm::vec3 size{1.0f};  // full extents, local frame (scaled by the object's scale)
    Bounds WorldBounds() const override;
};

class SphereCollider final : public Collider {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";
    static void Describe(TypeBuilder<SphereCollider>& type);
    float radius = 0.5f;
    Bounds WorldBounds() const override;
};

// Axis: 0 = x, 1 = y, 2 = z. Height is the full height, caps included.
class CapsuleCollider final : public Collider {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider";
    static void Describe(TypeBuilder<CapsuleCollider>& type);
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    Bounds WorldBounds() const override;
};

}  // namespace platform

#pragma once
// Colliders: a shape on a scene object, solid or a trigger, with its centre and size in the
// object's own frame (scaled by the object's scale). A collider joins the physics world while
// it is active and enabled. It moves with the nearest enabled rigid body on its object or a
// parent; without one it is static (static colliders also feed the navigation mesh).
//
// Contacts go to every running component on the collider's object and, when the collider sits
// on a child of its rigid body's object, on the body's object too:
//   a trigger and any other collider, when at least one of them moves with a rigid body
//   (dynamic or kinematic): OnTriggerEnter, OnTriggerStay on every later step while they
//   overlap, OnTriggerLeave;
//   two solid colliders, when at least one of them moves with a dynamic body:
//   OnCollisionStart, OnCollisionEnd.
// Layers whose pair is switched off (project.json "physics") never meet. A collider that is
// disabled, deactivated or destroyed sends no leave or end, and its partner hears none either.

#include <cstdint>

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
    float friction = 0.5f;   // solid contacts; the two colliders' values are multiplied

    // The rigid body this collider moves with (on its object or a parent), or null.
    RigidBody* attachedRigidBody() const;
    // Tells the physics world that this collider's own fields changed in place (a static
    // collider's fields are otherwise read again only when its object moves or changes layer).
    void Refresh();

    // World-space axis-aligned bounds of the shape (navigation build, queries, drawing).
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };
    virtual Bounds WorldBounds() const = 0;

protected:
    Collider() = default;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    friend class ContactDispatch;
    int slot_ = -1;              // in the physics world's table while joined
    std::uint32_t joinSeq_ = 0;  // order of joining, for stable query results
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
    float radius = 0.5f;  // scaled by the largest of the object's scale components
    Bounds WorldBounds() const override;
};

// Axis: 0 = x, 1 = y, 2 = z. Height is the full height, caps included; the height follows the
// scale along the axis, the radius the larger of the other two.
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

/*
 * Enters colliders into the physics world and reports them to navigation as they are enabled and
 * disabled, and computes their world bounds. All three shapes share BoundsOf, which takes the
 * object's current matrix, scales the shape's dimensions and grows a box around the transformed
 * centre. Nothing is cached here, so each call reflects the fields and transform of that moment.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/engine/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction, 0.0f, 1000.0f);
}

RigidBody* Collider::attachedRigidBody() const {
    return engine().physics().BodyOf(*this);
}

void Collider::Refresh() {
    object().NoteChange();  // boxes kept from its old size are stale
    engine().physics().Refresh(*this);
}

void Collider::OnEnabled() {
    engine().physics().Join(*this);
    engine().navigation().NoteColliderChange(*this);
}

void Collider::OnDisabled() {
    // The reverse order of OnEnabled: in both hooks navigation is told while the collider is
    // joined, so it can still be looked up in the physics world.
    engine().navigation().NoteColliderChange(*this);
    engine().physics().Leave(*this);
}

namespace {

// The shape's world bounds from its object's transform, as the physics world places it.
Collider::Bounds BoundsOf(const Collider& collider) {
    using namespace physics_detail;
    const glm::mat4 matrix = collider.object().LocalToWorld();
    // The lengths of the matrix columns are the world scale along each local axis; they are never
    // negative, so mirroring is lost here, which a symmetric shape does not show.
    const glm::vec3 scale(glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])),
                          glm::length(glm::vec3(matrix[2])));
    const ShapeKind kind = KindOf(collider);
    const ScaledShape shape = Scale(KeyOf(collider, kind), scale);
    const glm::vec3 center(matrix * glm::vec4(collider.center, 1.0f));
    // Unit axes of the object in the world.
    glm::vec3 axes[3];
    // An axis scaled to zero has no direction to normalise; a zero vector avoids the division and
    // adds nothing to the extent.
    for (int i = 0; i < 3; ++i)
        axes[i] = scale[i] > 0.0f ? glm::vec3(matrix[i]) / scale[i] : glm::vec3(0.0f);
    glm::vec3 extent(0.0f);
    switch (kind) {
        case ShapeKind::Box:
            // Each world axis sums what the three turned half extents reach along it: a box with
            // half extents of 1, turned 45 degrees about y, reaches 0.71 + 0.71 = 1.41 along x and
            // z.
            for (int i = 0; i < 3; ++i)
                extent += glm::abs(axes[i]) * shape.halfExtents[i];
            break;
        case ShapeKind::Sphere:
            extent = glm::vec3(shape.radius);
            break;
        case ShapeKind::Capsule:
            // The inner segment reaches as far as its turned axis, and the round caps add the
            // radius in every direction: upright, with half segment 0.5 and radius 0.5, the extent
            // is (0.5, 1, 0.5).
            extent = glm::abs(axes[shape.axis]) * shape.halfSegment + glm::vec3(shape.radius);
            break;
    }
    return {center - extent, center + extent};
}

}  // namespace

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Inherit<Collider>().Field("size", &BoxCollider::size);
}

Collider::Bounds BoxCollider::WorldBounds() const {
    return BoundsOf(*this);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Inherit<Collider>().Field("radius", &SphereCollider::radius, 0.0f, 10000.0f);
}

Collider::Bounds SphereCollider::WorldBounds() const {
    return BoundsOf(*this);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Inherit<Collider>()
        .Field("radius", &CapsuleCollider::radius, 0.0f, 10000.0f)
        .Field("height", &CapsuleCollider::height, 0.0f, 10000.0f)
        .Field("direction", &CapsuleCollider::direction, 0, 2);
}

Collider::Bounds CapsuleCollider::WorldBounds() const {
    return BoundsOf(*this);
}

}  // namespace platform

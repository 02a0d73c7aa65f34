#pragma once
// A rigid body: dynamic (moved by its velocity and gravity), kinematic (follows its object's
// transform, pushing dynamic bodies out of the way) or, without one, a static collider. Its
// colliders are those on its object and below, down to the next rigid body; its solid ones
// make one shape, which meets other colliders by the layer of the body's object (queries still
// see each collider on its own layer). A dynamic body's object is moved by the physics step;
// moving that object directly teleports the body and keeps its velocity. Bodies never sleep.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class PhysicsWorld;

class RigidBody final : public Component {
public:
    static constexpr std::string_view kTypeName = "RigidBody";
    static void Describe(TypeBuilder<RigidBody>& type);

    float mass = 1.0f;  // above 0
    bool isKinematic = false;
    bool useGravity = true;
    // Rotation about these world axes is frozen (painters stay upright with all three on).
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    float drag = 0.0f;  // linear damping per second

    // World-space velocity of the body's centre (for a kinematic body: how it moved last step).
    glm::vec3 velocity() const;
    // Ignored by a kinematic body, which moves with its object.
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& velocity);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    int slot_ = -1;  // in the physics world's table while joined
    // Kept while the body is out of the world, and handed to it when it joins.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace platform

#pragma once
// A rigid body: dynamic (moved by its velocity and gravity), kinematic (follows its object's
// transform) or, without one, a static collider. Its colliders are those on its object and below.

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

class RigidBody final : public Component {
public:
    static constexpr std::string_view kTypeName = "RigidBody";
    static void Describe(TypeBuilder<RigidBody>& type);

    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    // Rotation about these world axes is frozen (painters stay upright with all three on).
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    float drag = 0.0f;  // linear damping per second

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
};

}  // namespace platform

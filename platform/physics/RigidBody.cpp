/*
 * Passes a body's velocity calls, and its switching on and off, to the engine's physics world,
 * identifying the body by reference. Linear and angular velocity share one getter and one setter
 * there, told apart by the last argument: false for linear, true for angular.
 */
#include "platform/physics/RigidBody.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

void RigidBody::Describe(TypeBuilder<RigidBody>& type) {
    type.Field("mass", &RigidBody::mass, 0.0f, 1000000.0f)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("freezeRotationX", &RigidBody::freezeRotationX)
        .Field("freezeRotationY", &RigidBody::freezeRotationY)
        .Field("freezeRotationZ", &RigidBody::freezeRotationZ)
        .Field("drag", &RigidBody::drag, 0.0f, 10000.0f);
}

glm::vec3 RigidBody::velocity() const {
    return engine().physics().VelocityOf(*this, false);
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    engine().physics().SetVelocityOf(*this, velocity, false);
}

glm::vec3 RigidBody::angularVelocity() const {
    return engine().physics().VelocityOf(*this, true);
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
    engine().physics().SetVelocityOf(*this, velocity, true);
}

// Joining here is paired with the Leave in OnDisabled, so work added to one hook needs its
// counterpart in the other.
void RigidBody::OnEnabled() {
    engine().physics().Join(*this);
}

void RigidBody::OnDisabled() {
    engine().physics().Leave(*this);
}

}  // namespace platform

/*
 * Computes one time step of a spin or an orbit and applies it to the component's object. Neither
 * Turn runs by itself: a derived component calls it from its frame or physics hook with the
 * elapsed seconds.
 */
#include "game/services/DecorativeMotion.h"

#include <glm/geometric.hpp>

#include "platform/core/Math.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void SpinAboutOwnAxes::Describe(platform::TypeBuilder<SpinAboutOwnAxes>& type) {
    type.Field("direction", &SpinAboutOwnAxes::direction)
        .Field("rotateSpeed", &SpinAboutOwnAxes::rotateSpeed, -100000.0f, 100000.0f);
}

void SpinAboutOwnAxes::Turn(float dt) {
    platform::SceneObject& self = object();
    // Multiplying on the right turns about the object's own axes. The direction is not normalized,
    // so its length scales the speed: (0, 2, 0) at 120 turns 240 degrees a second.
    self.SetRotation(self.rotation() * platform::math::Euler(direction * rotateSpeed * dt));
}

void OrbitAroundTarget::Describe(platform::TypeBuilder<OrbitAroundTarget>& type) {
    type.Field("direction", &OrbitAroundTarget::direction)
        .Field("rotateSpeed", &OrbitAroundTarget::rotateSpeed, -100000.0f, 100000.0f)
        .Field("target", &OrbitAroundTarget::target);
}

void OrbitAroundTarget::Turn(float dt) {
    // No target or no axis (a zero vector has no direction to turn about): no turn.
    if (!target || glm::dot(direction, direction) <= 0.0f)
        return;
    platform::SceneObject& self = object();
    const glm::vec3 center = target->position();
    const glm::quat turn = platform::math::AngleAxis(rotateSpeed * dt, glm::normalize(direction));
    // Turning the offset from the centre keeps the distance to the target, and applying the same
    // turn on the left of the rotation keeps the same side facing it.
    self.SetPositionAndRotation(center + turn * (self.position() - center), turn * self.rotation());
}

}  // namespace game

#pragma once
// The turns the spinning and orbiting components share, by frame or by physics step.

#include <glm/vec3.hpp>

namespace platform {
class SceneObject;
}

namespace game::DecorativeMotion {

// Turns the object about its own axes by Euler angles in degrees.
void SpinLocal(platform::SceneObject& object, const glm::vec3& eulerDegrees);
// Turns the object's position and rotation about a world axis through center.
void OrbitAround(platform::SceneObject& object, const glm::vec3& center, const glm::vec3& axis, float degrees);

}  // namespace game::DecorativeMotion

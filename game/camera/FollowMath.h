#pragma once
// Shared by the follow cameras: the turn of a direction into another, and the interpolation of
// offsets that turns their direction at a constant rate.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/schedule/Routine.h"

namespace platform {
class SceneObject;
class Time;
}  // namespace platform

namespace game::follow_math {

// The shortest rotation turning `from` into `to`; none (identity) for a zero direction.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
// Direction turned at a constant angular rate, length interpolated linearly; t in 0..1.
glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t);
// Swings a follow camera around its followed point by `turn` over `period` seconds of physics
// steps: its rotation and its follow offset turn together, one step at a time. Runs as a routine
// of the camera's own component, which owns `offset`.
platform::Routine TurnCameraCo(platform::SceneObject& camera, glm::vec3& offset, glm::quat turn, float period,
                               const platform::Time& time);
// The smallest squared length that counts as a vector (the vector comparison's tolerance).
inline constexpr float kZeroSquared = 1e-10f;

}  // namespace game::follow_math

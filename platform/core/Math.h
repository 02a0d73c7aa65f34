#pragma once
// Vector and rotation helpers the game's motion uses, on top of GLM. Angles are in degrees,
// +y is up, +z forward, +x right; rotations are unit quaternions.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform::math {

inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees: about z, then x, then y (roll, pitch, yaw), so a
// yaw-only rotation turns +z towards +x for positive angles.
glm::quat Euler(const glm::vec3& degrees);
glm::quat Euler(float x, float y, float z);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of Euler.
glm::vec3 EulerAngles(const glm::quat& rotation);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// The rotation whose +z looks along `forward` with +y as close to `up` as it can be.
// A zero forward gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
// Spherical interpolation, t clamped to [0, 1].
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t);
glm::vec3 Lerp(const glm::vec3& from, const glm::vec3& to, float t);
float Lerp(float from, float to, float t);
// The angle in degrees between two rotations.
float Angle(const glm::quat& a, const glm::quat& b);

// A critically damped spring towards target that takes about smoothTime seconds; velocity is
// kept by the caller between calls. maxSpeed limits the speed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 3.402823466e+38f);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = 3.402823466e+38f);
// Moves towards target by at most maxDelta, never past it.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);

}  // namespace platform::math

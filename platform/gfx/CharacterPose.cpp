#include "platform/gfx/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec2.hpp>

namespace platform::gfx {
namespace {

constexpr float kTwoPi = 6.2831853f;
// Speed at which the walk reaches its full swing (a brisk painter's walk).
constexpr float kFullWalkSpeed = 3.5f;
constexpr float kBobHeight = 0.07f;
constexpr float kSwayDegrees = 5.0f;
constexpr float kWalkLeanDegrees = 6.0f;
constexpr float kGiveBowDegrees = 20.0f;
// Seconds over which the measured ground speed follows the character.
constexpr float kGroundSmoothing = 0.12f;
// Below this the walk is over (a slow drift or rounding is no walk).
constexpr float kStandingWalk = 0.02f;

}  // namespace

CharacterPose CharacterPoser::Advance(float speed, const glm::vec3& position, float secondsSinceGive,
                                      float deltaTime) {
    if (deltaTime > 0.0f) {
        // Physics moves the root in steps that do not match the frames: smooth what is measured.
        const glm::vec2 moved(position.x - lastPosition_.x, position.z - lastPosition_.z);
        const float measured = placed_ ? glm::length(moved) / deltaTime : 0.0f;
        groundSpeed_ += (measured - groundSpeed_) * (1.0f - std::exp(-deltaTime / kGroundSmoothing));
    }
    lastPosition_ = position;
    placed_ = true;
    // The walk follows "speed", up to how fast the character really goes.
    const float going = std::min(std::abs(speed), groundSpeed_ * 1.5f);
    const float walk = std::clamp(going / kFullWalkSpeed, 0.0f, 1.0f);
    // Steps come faster as the walk speeds up.
    const float stepsPerSecond = 1.8f + 1.4f * walk;
    if (walk > kStandingWalk)
        phase_ = std::fmod(phase_ + std::max(deltaTime, 0.0f) * stepsPerSecond * kTwoPi * 0.5f, kTwoPi);

    CharacterPose pose;
    if (walk > kStandingWalk) {
        pose.lift = std::abs(std::sin(phase_)) * kBobHeight * walk;
        pose.swayDegrees = std::sin(phase_) * kSwayDegrees * walk;
        pose.leanDegrees = kWalkLeanDegrees * walk;
    }
    if (secondsSinceGive >= 0.0f && secondsSinceGive < kGiveSeconds)
        pose.leanDegrees += kGiveBowDegrees * std::sin(3.14159265f * secondsSinceGive / kGiveSeconds);
    return pose;
}

glm::mat4 PoseTransform(const CharacterPose& pose) {
    glm::mat4 transform = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, pose.lift, 0.0f));
    // Turning +y towards +z about +x leans the character forward (its +z).
    transform = glm::rotate(transform, glm::radians(pose.leanDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
    transform = glm::rotate(transform, glm::radians(pose.swayDegrees), glm::vec3(0.0f, 0.0f, 1.0f));
    return transform;
}

}  // namespace platform::gfx

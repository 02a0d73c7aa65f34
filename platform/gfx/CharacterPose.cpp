#include "platform/gfx/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::gfx {
namespace {

constexpr float kTwoPi = 6.2831853f;
// Speed at which the walk reaches its full swing (a brisk painter's walk).
constexpr float kFullWalkSpeed = 3.5f;
constexpr float kBobHeight = 0.07f;
constexpr float kSwayDegrees = 5.0f;
constexpr float kWalkLeanDegrees = 6.0f;
constexpr float kGiveBowDegrees = 20.0f;

}  // namespace

CharacterPose CharacterPoser::Advance(float speed, float secondsSinceGive, float deltaTime) {
    const float walk = std::clamp(std::abs(speed) / kFullWalkSpeed, 0.0f, 1.0f);
    // Steps come faster as the walk speeds up.
    const float stepsPerSecond = 1.8f + 1.4f * walk;
    if (walk > 0.0f)
        phase_ = std::fmod(phase_ + std::max(deltaTime, 0.0f) * stepsPerSecond * kTwoPi * 0.5f, kTwoPi);

    CharacterPose pose;
    if (walk > 0.0f) {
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

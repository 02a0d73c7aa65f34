/*
 * Provides the vector and rotation interpolation behind a camera turn, and the routine that
 * applies it once per physics step to a camera's rotation and the offset its follow code reads.
 */
#include "game/camera/FollowMath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"

namespace game::follow_math {

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    if (glm::dot(from, from) < kZeroSquared || glm::dot(to, to) < kZeroSquared)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // glm::rotation expects unit vectors, so both are normalized first.
    return glm::normalize(glm::rotation(glm::normalize(from), glm::normalize(to)));
}

glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    // A zero vector has no direction to turn, so the blend is linear.
    if (fromLength * fromLength < kZeroSquared || toLength * toLength < kZeroSquared)
        return platform::math::Lerp(from, to, t);
    const glm::quat turn = FromToRotation(from, to);
    const glm::quat part = glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), turn, t);
    const float length = fromLength + (toLength - fromLength) * t;
    return glm::normalize(part * from) * length;
}

platform::Routine TurnCameraCo(platform::SceneObject& camera, glm::vec3& offset, glm::quat turn, float period,
                               const platform::Time& time) {
    float counter = 0.0f;
    // Start and end are fixed once; blending from the changing values would compound the turn.
    const glm::vec3 pastOffset = offset;
    const glm::vec3 targetOffset = turn * offset;
    const glm::quat pastRotation = camera.rotation();
    const glm::quat reach = turn * pastRotation;
    while (counter < period) {
        // Counting first lets the last pass reach t = 1 or just over, which SlerpVector clamps. A
        // period of zero turns nothing.
        counter += time.FixedDeltaTime();
        const float t = counter / period;
        camera.SetRotation(platform::math::Slerp(pastRotation, reach, t));
        offset = SlerpVector(pastOffset, targetOffset, t);
        co_await platform::NextPhysicsStep{};
    }
}

}  // namespace game::follow_math

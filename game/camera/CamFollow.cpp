/*
 * Moves the camera each frame towards its target plus a stored offset, and can then aim it at the
 * target. OnFirstActive settles the offset, OnFrame reads it, and the routine started by
 * TurnCamera rewrites it step by step, so the follow carries on during a turn.
 */
#include "game/camera/CamFollow.h"

#include <glm/geometric.hpp>

#include "game/camera/FollowMath.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void CamFollow::Describe(platform::TypeBuilder<CamFollow>& type) {
    type.Field("target", &CamFollow::target)
        .Field("lookOffset", &CamFollow::lookOffset)
        .Field("offsetManuel", &CamFollow::offsetManuel)
        .Field("smoothTime", &CamFollow::smoothTime, 0.0f, 60.0f)
        .Field("lookAtTarget", &CamFollow::lookAtTarget)
        .Field("lockX", &CamFollow::lockX)
        .Field("isFollowing", &CamFollow::isFollowing);
}

void CamFollow::OnCreated() {
    Instance = this;
}

// The offset is measured only here: a target set later through SetNewTarget is followed at the
// offset already held, which is zero if there was neither a target nor an offsetManuel.
void CamFollow::OnFirstActive() {
    initialPosition_ = object().position();
    if (target) {
        offset_ = object().position() - target->position();
    } else {
        platform::Log::Error("[camera] the follow camera \"" + object().name() +
                             "\" has no target to follow");
    }
    if (glm::dot(offsetManuel, offsetManuel) >= follow_math::kZeroSquared)
        offset_ = offsetManuel;
}

void CamFollow::OnFrame() {
    if (!isFollowing || !target)
        return;
    glm::vec3 point = target->position();
    // Adding the offset back below gives the starting x: from 5 with offset 2, point.x is 3 and
    // the goal 5.
    if (lockX)
        point.x = initialPosition_.x - offset_.x;
    object().SetPosition(platform::math::SmoothDamp(object().position(), point + offset_, vel_, smoothTime,
                                                    time().DeltaTime()));
    if (lookAtTarget) {
        // Uses the position after the move, so the aim does not lag a frame.
        const glm::vec3 look = point + lookOffset - object().position();
        object().SetRotation(platform::math::LookRotation(look, platform::math::kUp));
    }
}

void CamFollow::TurnCamera(const glm::vec3& oldForward, const glm::vec3& newForward) {
    if (!isFollowing || !object().activeInHierarchy())
        return;
    StartRoutine(follow_math::TurnCameraCo(
        object(), offset_, follow_math::FromToRotation(oldForward, newForward), kTurnPeriod, time()));
}

}  // namespace game

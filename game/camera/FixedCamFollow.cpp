/*
 * Damps the camera towards target plus offset in each physics step, with an optional yaw and
 * sideways shift that depend on how far the target is from a centre object. OnFirstActive records
 * the starting position, offset and rotation that the later steps build on. TurnCamera starts a
 * routine that changes the same offset while the follow keeps running.
 */
#include "game/camera/FixedCamFollow.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/camera/FollowMath.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void FixedCamFollow::Describe(platform::TypeBuilder<FixedCamFollow>& type) {
    type.Field("target", &FixedCamFollow::target)
        .Field("lookOffset", &FixedCamFollow::lookOffset)
        .Field("offsetManuel", &FixedCamFollow::offsetManuel)
        .Field("smoothTime", &FixedCamFollow::smoothTime, 0.0f, 60.0f)
        .Field("lookAtTarget", &FixedCamFollow::lookAtTarget)
        .Field("lockX", &FixedCamFollow::lockX)
        .Field("isFollowing", &FixedCamFollow::isFollowing)
        .Field("isRotatingByPosition", &FixedCamFollow::isRotatingByPosition)
        .Field("centerObject", &FixedCamFollow::centerObject)
        .Field("maxAngleChange", &FixedCamFollow::maxAngleChange, 0.0f, 360.0f)
        .Field("xPosDifference", &FixedCamFollow::xPosDifference, -10000.0f, 10000.0f)
        .Field("maxAdditionalXOffset", &FixedCamFollow::maxAdditionalXOffset, -10000.0f, 10000.0f);
}

void FixedCamFollow::OnCreated() {
    Instance = this;
}

void FixedCamFollow::OnFirstActive() {
    initialPosition_ = object().position();
    if (target) {
        offset_ = object().position() - target->position();
    } else {
        platform::Log::Error("[camera] the follow camera \"" + object().name() +
                             "\" has no target to follow");
    }
    // A manual offset counts from a length of about 0.00001 and also serves when there is no
    // target to measure from.
    if (glm::dot(offsetManuel, offsetManuel) >= follow_math::kZeroSquared)
        offset_ = offsetManuel;
    rotation0_ = object().rotation();
}

void FixedCamFollow::OnPhysicsStep() {
    // Without a target there is nothing to frame; the camera stays where it is.
    if (!isFollowing || !target)
        return;
    glm::vec3 point = target->position();
    // Cancels the offset's x, so the goal keeps the starting x plus any sideways shift, even while
    // a turn changes the offset.
    if (lockX)
        point.x = initialPosition_.x - offset_.x;
    // Runs before the goal is built, so this step's sideways shift is already in it.
    if (isRotatingByPosition)
        RotateByPosition();
    const glm::vec3 goal = point + offset_ + glm::vec3(additionalXOffset_, 0.0f, 0.0f);
    object().SetPosition(
        platform::math::SmoothDamp(object().position(), goal, vel_, smoothTime, time().FixedDeltaTime()));
    // Comes last and replaces the whole rotation, including the yaw just set by RotateByPosition.
    if (lookAtTarget) {
        const glm::vec3 look = point + lookOffset - object().position();
        object().SetRotation(platform::math::LookRotation(look, platform::math::kUp));
    }
}

void FixedCamFollow::RotateByPosition() {
    const platform::SceneObject* center = centerObject.get();
    if (!center)
        return;
    // Avoids a division by zero; a negative xPosDifference mirrors the effect.
    const float reach = xPosDifference != 0.0f ? xPosDifference : 1.0f;
    // With a reach of 5, a target 2.5 to the right of the centre gives 0.5, hence 15 degrees at a
    // maxAngleChange of 30; from 5 onwards it stays at 1.
    const float d = std::clamp((target->position().x - center->position().x) / reach, -1.0f, 1.0f);
    // Built on the starting rotation, not the current one, so the yaw does not add up from step to
    // step.
    const glm::quat desired = platform::math::AngleAxis(d * maxAngleChange, platform::math::kUp) * rotation0_;
    object().SetRotation(platform::math::Slerp(object().rotation(), desired, kPositionTurn));
    additionalXOffset_ = platform::math::Lerp(additionalXOffset_, d * maxAdditionalXOffset, kPositionTurn);
}

void FixedCamFollow::TurnCamera(const glm::vec3& oldForward, const glm::vec3& newForward) {
    // A routine needs an active object: a switched-off camera does not turn.
    if (!isFollowing || !object().activeInHierarchy())
        return;
    // The routine gets offset_ itself, not a copy, and writes it in each of its steps.
    StartRoutine(follow_math::TurnCameraCo(
        object(), offset_, follow_math::FromToRotation(oldForward, newForward), kTurnPeriod, time()));
}

}  // namespace game

/*
 * Turns a shoulder and an elbow so that the hand meets a target, then turns the hand itself. Solve
 * runs after every frame and can also be called directly: it records the rest rotations if they
 * are still missing, returns early when nothing it depends on has changed, and otherwise calls
 * Pose. Pose puts the chain back to rest, gets the elbow and hand points from ik::SolveTwoBone and
 * applies them as two turns, shoulder first, because each turn moves the bones below it.
 */
#include "platform/animation/ArmIK.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/animation/TwoBoneSolve.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace platform {

void ArmIK::Describe(TypeBuilder<ArmIK>& type) {
    type.DrawingOnly()
        .Field("shoulder", &ArmIK::shoulder)
        .Field("elbow", &ArmIK::elbow)
        .Field("hand", &ArmIK::hand)
        .Field("target", &ArmIK::target)
        .Field("pole", &ArmIK::pole)
        .Field("positionWeight", &ArmIK::positionWeight, 0.0f, 1.0f)
        .Field("rotationWeight", &ArmIK::rotationWeight, 0.0f, 1.0f);
}

void ArmIK::OnFirstActive() {
    RecordRest();
}

void ArmIK::OnAfterFrame() {
    Solve();
}

void ArmIK::RecordRest() {
    // All three bones or nothing: with one missing, restRecorded_ stays false and Solve tries
    // again once the chain is complete.
    if (!shoulder || !elbow || !hand)
        return;
    shoulderRest_ = shoulder->localRotation();
    elbowRest_ = elbow->localRotation();
    handRest_ = hand->localRotation();
    restRecorded_ = true;
}

void ArmIK::Solve() {
    SceneObject* upperBone = shoulder.get();
    SceneObject* lowerBone = elbow.get();
    SceneObject* handBone = hand.get();
    if (!upperBone || !lowerBone || !handBone)
        return;
    if (!restRecorded_)
        RecordRest();
    const SceneObject* goal = target.get();
    const SceneObject* hint = pole.get();
    // The pose is worked out from the bones and what is above them, the target, the pole and the
    // weights alone: when none of them changed since the last solve, neither would its answer.
    const Inputs inputs{upperBone, lowerBone, handBone, goal, hint, positionWeight, rotationWeight};
    const auto changed = [this](const SceneObject* at) { return at && at->ChangedSince(solvedAt_); };
    if (solvedAt_ != 0 && inputs == solvedWith_ && !changed(upperBone) && !changed(lowerBone) &&
        !changed(handBone) && !changed(goal) && !changed(hint))
        return;
    Pose(*upperBone, *lowerBone, *handBone, goal);
    solvedWith_ = inputs;
    // Read after Pose, so the solver's own writes to the bones do not count as changes next time.
    solvedAt_ = world().changeClock();
}

void ArmIK::Pose(SceneObject& upperBone, SceneObject& lowerBone, SceneObject& handBone,
                 const SceneObject* goal) {
    // Each solve starts from the chain's own pose, so the weights blend against it.
    upperBone.SetLocalRotation(shoulderRest_);
    lowerBone.SetLocalRotation(elbowRest_);
    handBone.SetLocalRotation(handRest_);
    if (!goal)
        return;

    const float reachWeight = std::clamp(positionWeight, 0.0f, 1.0f);
    if (reachWeight > 0.0f) {
        const glm::vec3 s = upperBone.position();
        const glm::vec3 e = lowerBone.position();
        const glm::vec3 h = handBone.position();
        // Without a pole the rest position of the elbow is the hint, which keeps the arm's natural
        // bend.
        const glm::vec3 hint = pole ? pole->position() : e;
        const ik::TwoBonePose pose =
            ik::SolveTwoBone(s, glm::length(e - s), glm::length(h - e), goal->position(), hint);
        // Slerp from the identity takes a share of the turn: a weight of 0.5 makes 30 degrees out
        // of 60.
        const glm::quat turnUpper =
            math::Slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), ik::FromTo(e - s, pose.elbow - s), reachWeight);
        upperBone.SetRotation(glm::normalize(turnUpper * upperBone.rotation()));
        // Turning the shoulder has moved the elbow and the hand, so both are read again before the
        // forearm is aimed.
        const glm::vec3 elbowNow = lowerBone.position();
        const glm::vec3 handNow = handBone.position();
        const glm::quat turnLower =
            math::Slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                        ik::FromTo(handNow - elbowNow, pose.hand - elbowNow), reachWeight);
        lowerBone.SetRotation(glm::normalize(turnLower * lowerBone.rotation()));
    }
    const float turnWeight = std::clamp(rotationWeight, 0.0f, 1.0f);
    // Last, because the turns above carry the hand's rotation with them.
    if (turnWeight > 0.0f)
        handBone.SetRotation(math::Slerp(handBone.rotation(), goal->rotation(), turnWeight));
}

}  // namespace platform

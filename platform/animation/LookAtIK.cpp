/*
 * Turns one bone's forward direction towards a target after every frame. Solve restores the
 * recorded rest rotation first and then adds a limited, weighted turn.
 */
#include "platform/animation/LookAtIK.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/animation/TwoBoneSolve.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

void LookAtIK::Describe(TypeBuilder<LookAtIK>& type) {
    type.DrawingOnly()
        .Field("head", &LookAtIK::head)
        .Field("target", &LookAtIK::target)
        .Field("positionWeight", &LookAtIK::positionWeight, 0.0f, 1.0f)
        .Field("maxAngle", &LookAtIK::maxAngle, 0.0f, 180.0f);
}

void LookAtIK::OnFirstActive() {
    if (SceneObject* bone = head.get()) {
        headRest_ = bone->localRotation();
        restRecorded_ = true;
    }
}

void LookAtIK::OnAfterFrame() {
    Solve();
}

void LookAtIK::Solve() {
    SceneObject* bone = head.get();
    if (!bone)
        return;
    // Covers a head that was assigned only after the first activation.
    if (!restRecorded_) {
        headRest_ = bone->localRotation();
        restRecorded_ = true;
    }
    // Without this reset each frame's turn would add to the last, and maxAngle would no longer be
    // measured from rest.
    bone->SetLocalRotation(headRest_);
    const SceneObject* goal = target.get();
    const float weight = std::clamp(positionWeight, 0.0f, 1.0f);
    if (!goal || weight <= 0.0f)
        return;
    // The limit comes before the weight: 120 degrees with maxAngle 80 and weight 0.5 gives 40.
    const glm::quat turn =
        ik::LimitAngle(ik::FromTo(bone->forward(), goal->position() - bone->position()), maxAngle);
    bone->SetRotation(
        glm::normalize(math::Slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), turn, weight) * bone->rotation()));
}

}  // namespace platform

/*
 * Drives the arm and head solvers from paint steps. SetTargets places the targets, raises the
 * solver weights to 1, starts the spray and restarts the EndPaint timer; once EndPaint has cleared
 * painting_, the physics step fades the weights out. The rest height and spray rate read on first
 * activation are the base values for later paint steps.
 */
#include "game/painting/IKDirector.h"

#include "game/painting/PaintMaterialBank.h"
#include "platform/core/Math.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void IKDirector::Describe(platform::TypeBuilder<IKDirector>& type) {
    type.Field("handTarget", &IKDirector::handTarget)
        .Field("lookTarget", &IKDirector::lookTarget)
        .Field("handTargetPositionChange", &IKDirector::handTargetPositionChange, 0.0f, 1000.0f)
        .Field("squirtParticle", &IKDirector::squirtParticle)
        .Field("paintColor", &IKDirector::paintColor)
        .Operation("EndPaint", &IKDirector::EndPaint);
}

void IKDirector::OnFirstActive() {
    armSolver_ = object().GetComponentInChildren<platform::ArmIK>();
    lookSolver_ = object().GetComponentInChildren<platform::LookAtIK>();
    if (platform::SceneObject* hand = handTarget.get())
        handTargetLocalY0_ = hand->localPosition().y;
    // Nothing sprays before the first paint step.
    if (platform::ParticleSystem* spray = squirtParticle.get()) {
        // The authored rate must be saved before it is zeroed, as SetTargets restores the spray
        // from it.
        squirtRate0_ = spray->rateOverTime;
        spray->rateOverTime = 0.0f;
    }
}

void IKDirector::SetTargets(const glm::vec3& wallPosition, float completeAmount) {
    // The head turns to the wall at its own eye height.
    if (platform::SceneObject* look = lookTarget.get())
        look->SetPosition({wallPosition.x, look->position().y, wallPosition.z});
    if (platform::SceneObject* hand = handTarget.get()) {
        // Half the range above the rest height at the start of a wall, half below at its end.
        glm::vec3 local = hand->localPosition();
        // With a rest height of 1.2 and a range of 1, progress 0 gives 1.7, 0.5 gives 1.2 and 1
        // gives 0.7.
        local.y = handTargetLocalY0_ + (0.5f - completeAmount) * handTargetPositionChange;
        hand->SetLocalPosition(local);
        const glm::vec3 aim = (wallPosition - object().position()) +
                              platform::math::kUp * (0.5f * handTargetPositionChange - completeAmount);
        // The hand points along its +y.
        const glm::quat goal =
            platform::math::LookRotation(aim, platform::math::kUp) * platform::math::Euler(90, 0, 0);
        // The turn is eased over several steps: towards a fixed aim, three steps cover 1 - 0.7 *
        // 0.7 * 0.7, about 66 % of the angle.
        hand->SetRotation(platform::math::Slerp(hand->rotation(), goal, kHandTurn));
    }
    SetIKWeight(1.0f);
    painting_ = true;
    if (platform::ParticleSystem* spray = squirtParticle.get())
        spray->rateOverTime = squirtRate0_;
    // Drops the timer of the previous paint step; otherwise it would cut the spray off in the
    // middle of continuous painting.
    CancelInvoke("EndPaint");
    Invoke("EndPaint", kEndPaintDelay);
}

void IKDirector::EndPaint() {
    painting_ = false;
    if (platform::ParticleSystem* spray = squirtParticle.get())
        spray->rateOverTime = 0.0f;
}

void IKDirector::OnPhysicsStep() {
    if (painting_)
        return;
    float weight = 0.0f;
    // SetIKWeight gives both solvers the same weight, so reading one is enough; the arm's is used
    // when there is no head solver.
    if (const platform::LookAtIK* look = lookSolver_.get())
        weight = look->positionWeight;
    else if (const platform::ArmIK* arm = armSolver_.get())
        weight = arm->positionWeight;
    // After painting the weight runs 1, 0.7, 0.49, 0.343 and so on, nearing zero without a sudden
    // jump.
    SetIKWeight(weight * kWeightKeep);
}

void IKDirector::SetIKWeight(float weight) {
    if (platform::ArmIK* arm = armSolver_.get()) {
        arm->positionWeight = weight;
        arm->rotationWeight = weight;
    }
    if (platform::LookAtIK* look = lookSolver_.get())
        look->positionWeight = weight;
}

void IKDirector::SetParticleColor(PaintColor color) {
    // Without a bank both the stored colour and the spray keep their old values.
    const PaintMaterialBank* bank = PaintMaterialBank::instance.get();
    if (!bank)
        return;
    paintColor = color;
    if (platform::ParticleSystem* spray = squirtParticle.get())
        spray->startColor = bank->GetParticleColor(color);
}

}  // namespace game

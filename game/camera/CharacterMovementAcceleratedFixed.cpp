/*
 * Updates the lateral target in the frame, then refreshes the wall bounds, moves and applies
 * gravity in the physics step.
 */
#include "game/camera/CharacterMovementAcceleratedFixed.h"

#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void CharacterMovementAcceleratedFixed::Describe(
    platform::TypeBuilder<CharacterMovementAcceleratedFixed>& type) {
    type.Inherit<RunnerMovement>();
}

void CharacterMovementAcceleratedFixed::OnCreated() {
    instance = this;
}

void CharacterMovementAcceleratedFixed::OnFrame() {
    if (isActive)
        UpdateLateralTarget();
}

void CharacterMovementAcceleratedFixed::OnPhysicsStep() {
    UpdateWallBounds();
    const float dt = time().FixedDeltaTime();
    if (isActive)
        Move(dt);
    // Gravity is independent of isActive, so it can act while movement is off.
    if (isGravityEnabled)
        ApplyGravity(dt);
}

}  // namespace game

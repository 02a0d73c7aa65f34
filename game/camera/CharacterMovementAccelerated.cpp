/*
 * Steers, moves and applies gravity in the frame update, in that order, and clears the drag last,
 * once the lateral target has been updated.
 */
#include "game/camera/CharacterMovementAccelerated.h"

#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void CharacterMovementAccelerated::Describe(platform::TypeBuilder<CharacterMovementAccelerated>& type) {
    type.Inherit<RunnerMovement>();
}

void CharacterMovementAccelerated::OnCreated() {
    instance = this;
}

void CharacterMovementAccelerated::OnFrame() {
    const float dt = time().DeltaTime();
    if (isActive) {
        UpdateLateralTarget();
        Move(dt);
    }
    // Gravity has its own switch and can act while isActive is off.
    if (isGravityEnabled)
        ApplyGravity(dt);
    ClearDrag();
}

void CharacterMovementAccelerated::OnPhysicsStep() {
    UpdateWallBounds();
}

}  // namespace game

/*
 * Drives the inherited orbit from the physics step instead of the frame, scaling each turn by the
 * delta time read there.
 */
#include "game/services/AnimateAlwaysRotateAroundFixed.h"

#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void AnimateAlwaysRotateAroundFixed::Describe(platform::TypeBuilder<AnimateAlwaysRotateAroundFixed>& type) {
    type.Inherit<OrbitAroundTarget>();
}

void AnimateAlwaysRotateAroundFixed::OnPhysicsStep() {
    Turn(time().DeltaTime());
}

}  // namespace game

/*
 * Drives the inherited spin from the physics step instead of the frame, scaling each turn by the
 * delta time read there.
 */
#include "game/services/AnimateAlwaysRotateFixed.h"

#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void AnimateAlwaysRotateFixed::Describe(platform::TypeBuilder<AnimateAlwaysRotateFixed>& type) {
    type.Inherit<SpinAboutOwnAxes>();
}

void AnimateAlwaysRotateFixed::OnPhysicsStep() {
    Turn(time().DeltaTime());
}

}  // namespace game

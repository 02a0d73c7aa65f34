/*
 * Feeds each frame's delta time to the inherited Turn, so the spin speed does not depend on frame
 * rate.
 */
#include "game/services/AnimateAlwaysRotate.h"

#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void AnimateAlwaysRotate::Describe(platform::TypeBuilder<AnimateAlwaysRotate>& type) {
    type.Inherit<SpinAboutOwnAxes>();
}

void AnimateAlwaysRotate::OnFrame() {
    Turn(time().DeltaTime());
}

}  // namespace game

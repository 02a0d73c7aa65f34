/*
 * Feeds each frame's delta time to the inherited Turn, so the orbit speed does not depend on frame
 * rate.
 */
#include "game/services/AnimateAlwaysRotateAround.h"

#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void AnimateAlwaysRotateAround::Describe(platform::TypeBuilder<AnimateAlwaysRotateAround>& type) {
    type.Inherit<OrbitAroundTarget>();
}

void AnimateAlwaysRotateAround::OnFrame() {
    Turn(time().DeltaTime());
}

}  // namespace game

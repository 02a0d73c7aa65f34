#include "game/services/AnimateAlwaysRotateAroundFixed.h"

#include "game/services/DecorativeMotion.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void AnimateAlwaysRotateAroundFixed::Describe(platform::TypeBuilder<AnimateAlwaysRotateAroundFixed>& type) {
    type.Field("direction", &AnimateAlwaysRotateAroundFixed::direction)
        .Field("rotateSpeed", &AnimateAlwaysRotateAroundFixed::rotateSpeed)
        .Field("target", &AnimateAlwaysRotateAroundFixed::target);
}

void AnimateAlwaysRotateAroundFixed::OnPhysicsStep() {
    if (target)
        DecorativeMotion::OrbitAround(object(), target->position(), direction, rotateSpeed * time().DeltaTime());
}

}  // namespace game

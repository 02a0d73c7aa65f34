#include "game/services/AnimateAlwaysRotateAround.h"

#include "game/services/DecorativeMotion.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void AnimateAlwaysRotateAround::Describe(platform::TypeBuilder<AnimateAlwaysRotateAround>& type) {
    type.Field("direction", &AnimateAlwaysRotateAround::direction)
        .Field("rotateSpeed", &AnimateAlwaysRotateAround::rotateSpeed)
        .Field("target", &AnimateAlwaysRotateAround::target);
}

void AnimateAlwaysRotateAround::OnFrame() {
    if (target)
        DecorativeMotion::OrbitAround(object(), target->position(), direction, rotateSpeed * time().DeltaTime());
}

}  // namespace game

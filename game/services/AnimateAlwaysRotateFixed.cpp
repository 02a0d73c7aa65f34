#include "game/services/AnimateAlwaysRotateFixed.h"

#include "game/services/DecorativeMotion.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void AnimateAlwaysRotateFixed::Describe(platform::TypeBuilder<AnimateAlwaysRotateFixed>& type) {
    type.Field("direction", &AnimateAlwaysRotateFixed::direction).Field("rotateSpeed", &AnimateAlwaysRotateFixed::rotateSpeed);
}

void AnimateAlwaysRotateFixed::OnPhysicsStep() {
    DecorativeMotion::SpinLocal(object(), direction * rotateSpeed * time().DeltaTime());
}

}  // namespace game

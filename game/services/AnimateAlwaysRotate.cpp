#include "game/services/AnimateAlwaysRotate.h"

#include "game/services/DecorativeMotion.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void AnimateAlwaysRotate::Describe(platform::TypeBuilder<AnimateAlwaysRotate>& type) {
    type.Field("direction", &AnimateAlwaysRotate::direction).Field("rotateSpeed", &AnimateAlwaysRotate::rotateSpeed);
}

void AnimateAlwaysRotate::OnFrame() {
    DecorativeMotion::SpinLocal(object(), direction * rotateSpeed * time().DeltaTime());
}

}  // namespace game

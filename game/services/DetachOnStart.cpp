/*
 * Clears the parent on first activation; keeping the world pose stops the object from jumping as
 * it leaves.
 */
#include "game/services/DetachOnStart.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void DetachOnStart::Describe(platform::TypeBuilder<DetachOnStart>&) {}

void DetachOnStart::OnFirstActive() {
    object().SetParent(nullptr, /*keepWorldPose=*/true);
}

}  // namespace game

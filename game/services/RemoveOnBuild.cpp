/*
 * Asks the world to destroy the object it sits on as soon as the component is created.
 */
#include "game/services/RemoveOnBuild.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void RemoveOnBuild::Describe(platform::TypeBuilder<RemoveOnBuild>&) {}

void RemoveOnBuild::OnCreated() {
    world().Destroy(&object());
}

}  // namespace game

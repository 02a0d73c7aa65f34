#include "game/unlocks/WaterInteract.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void WaterInteract::Describe(platform::TypeBuilder<WaterInteract>& /*type*/) {}

void WaterInteract::OnTriggerEnter(platform::Collider& other) {
    if (used_ || !other.object().CompareTag("Water"))
        return;
    const glm::vec3 here = object().position();
    const glm::vec3 splash(here.x, other.object().position().y + kSplashLift, here.z);
    (void)splash;  // the particle pool plays it, once the pool is in the scene
    used_ = true;
    OnInteract();
}

}  // namespace game

#include "game/unlocks/WaterInteract.h"

#include "game/services/ParticleManager.h"
#include "platform/core/Log.h"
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
    if (ParticleManager* effects = ParticleManager::Instance.get()) {
        effects->CallEffect(kSplashEffect, splash);
    } else {
        platform::Log::Warning("[unlocks] " + object().name() + " entered water in a scene without effects");
    }
    used_ = true;
    OnInteract();
}

}  // namespace game

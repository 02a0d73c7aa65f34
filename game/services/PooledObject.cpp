/*
 * Hooks the particle system on the same object so that its stop recycles the object. The hook is
 * set on first activation, and only when isParticle is on.
 */
#include "game/services/PooledObject.h"

#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void PooledObject::Describe(platform::TypeBuilder<PooledObject>& type) {
    type.Field("isParticle", &PooledObject::isParticle);
}

void PooledObject::OnFirstActive() {
    if (!isParticle)
        return;
    if (auto* system = object().GetComponent<platform::ParticleSystem>())
        system->onStopped = [this] { engine().pool().Recycle(object()); };
}

}  // namespace game

/*
 * Fetches a palette material from the registered ZoningManager at first activation and puts it on
 * the object's mesh renderer. Without a manager, a renderer or a palette entry the object keeps
 * the material it has.
 */
#include "game/services/ZonableObject.h"

#include "game/services/ZoningManager.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void ZonableObject::Describe(platform::TypeBuilder<ZonableObject>& type) {
    type.Field("material", &ZonableObject::material)
        .Operation("ApplyMaterial", &ZonableObject::ApplyMaterial);
}

void ZonableObject::OnFirstActive() {
    ApplyMaterial();
}

void ZonableObject::ApplyMaterial() {
    const ZoningManager* manager = ZoningManager::instance.get();
    if (!manager)
        return;
    if (!manager->isReady) {
        // The manager may be created but not ready, so the call repeats every 0.1 s. The string is
        // the operation name registered in Describe; keep the two the same.
        Invoke("ApplyMaterial", kRetrySeconds);
        return;
    }
    platform::MeshRenderer* renderer = object().GetComponent<platform::MeshRenderer>();
    if (!renderer)
        return;
    if (platform::MaterialPtr zoned = manager->GetMaterial(material))
        renderer->SetSharedMaterial(std::move(zoned));
}

}  // namespace game

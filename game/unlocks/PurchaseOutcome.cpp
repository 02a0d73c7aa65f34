/*
 * Carries out the two steps purchase outcomes share. SwapZone sets only active and enabled states,
 * so repeating it leaves the same result, while Celebrate is for the moment of purchase and ends
 * by saving the store.
 */
#include "game/unlocks/PurchaseOutcome.h"

#include <string>

#include "game/services/Essentials.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeInfo.h"
#include "platform/store/PersistentStore.h"

namespace game {

void PurchaseOutcome::Describe(platform::TypeBuilder<PurchaseOutcome>& type) {
    type.Field("ownArea", &PurchaseOutcome::ownArea).Field("ownCollider", &PurchaseOutcome::ownCollider);
}

void PurchaseOutcome::SwapZone(platform::SceneObject* unlocked) {
    // Each handle may be empty: its step is skipped and the others still run.
    if (platform::SceneObject* zone = ownArea.get())
        zone->SetActive(false);
    if (platform::Collider* collider = ownCollider.get())
        collider->SetEnabled(false);
    if (unlocked)
        unlocked->SetActive(true);
}

void PurchaseOutcome::Celebrate(std::string_view message, std::optional<HapticTypes> haptic,
                                platform::SceneObject* pop) {
    Essentials::DisplayWorldMessage(object().position() + platform::math::kUp * kMessageHeight,
                                    std::string(message));
    if (haptic)
        Essentials::Vibrate(*haptic);
    if (pop) {
        // The full scale is read before shrinking because it is the tween's target: 2 drops to 0.6
        // and is back at 2 after 0.2 s.
        const glm::vec3 scale = pop->localScale();
        pop->SetLocalScale(scale * kPopScale);
        engine().tweens().ScaleTo(*pop, scale, kPopTime).SetEase(platform::Ease::InOutBounce);
    }
    // A purchase is a milestone: what it stored is synced to the disk now, so a power cut
    // cannot take back money spent.
    store().Save();
}

}  // namespace game

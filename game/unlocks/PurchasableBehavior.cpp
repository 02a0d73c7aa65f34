/*
 * Connects one unlocked object to the shared purchase steps: Activate swaps the zone for it, and
 * PurchaseCompleted pops it under the configured message.
 */
#include "game/unlocks/PurchasableBehavior.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void PurchasableBehavior::Describe(platform::TypeBuilder<PurchasableBehavior>& type) {
    type.Inherit<PurchaseOutcome>()
        .Field("upgradeArea", &PurchasableBehavior::upgradeArea)
        .Field("completedMessage", &PurchasableBehavior::completedMessage)
        .Operation("Activate", &PurchasableBehavior::Activate)
        .Operation("PurchaseCompleted", &PurchasableBehavior::PurchaseCompleted);
}

void PurchasableBehavior::Activate() {
    SwapZone(upgradeArea.get());
}

void PurchasableBehavior::PurchaseCompleted() {
    // Nothing is stored here beforehand, so the save inside Celebrate commits only what others
    // have written.
    Celebrate(completedMessage, std::nullopt, upgradeArea.get());
}

}  // namespace game

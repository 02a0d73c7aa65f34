/*
 * Registers two operations by name: one passes the upgradeArea object to the inherited SwapZone,
 * the other passes a two-line message and that same object to Celebrate.
 */
#include "game/unlocks/UpgradePlayerAreaBehavior.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void UpgradePlayerAreaBehavior::Describe(platform::TypeBuilder<UpgradePlayerAreaBehavior>& type) {
    type.Inherit<PurchaseOutcome>()
        .Field("upgradeArea", &UpgradePlayerAreaBehavior::upgradeArea)
        .Operation("SpawnEngineer", &UpgradePlayerAreaBehavior::SpawnEngineer)
        .Operation("PurchaseCompleted", &UpgradePlayerAreaBehavior::PurchaseCompleted);
}

void UpgradePlayerAreaBehavior::SpawnEngineer() {
    // Both operations read the handle when they run, not earlier.
    SwapZone(upgradeArea.get());
}

void UpgradePlayerAreaBehavior::PurchaseCompleted() {
    Celebrate("You can upgrade\nyour skills!", std::nullopt, upgradeArea.get());
}

}  // namespace game

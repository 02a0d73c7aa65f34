/*
 * Connects a hired worker to the shared purchase steps, with the worker's stored level as the
 * lasting record of the purchase.
 */
#include "game/unlocks/HireWorkerBehavior.h"

#include "platform/scene/TypeInfo.h"
#include "platform/store/PersistentStore.h"

namespace game {

void HireWorkerBehavior::Describe(platform::TypeBuilder<HireWorkerBehavior>& type) {
    type.Inherit<PurchaseOutcome>()
        .Field("upgradeArea", &HireWorkerBehavior::upgradeArea)
        .Field("workerID", &HireWorkerBehavior::workerID)
        .Operation("SpawnWorker", &HireWorkerBehavior::SpawnWorker)
        .Operation("PurchaseCompleted", &HireWorkerBehavior::PurchaseCompleted);
}

void HireWorkerBehavior::SpawnWorker() {
    SwapZone(upgradeArea.get());
}

void HireWorkerBehavior::PurchaseCompleted() {
    // Must come before Celebrate, whose closing save makes it durable. A workerID of "w1" gives
    // the key "w1_level".
    store().SetInt(workerID + "_level", 0);
    Celebrate("Hired a worker!", HapticTypes::MediumImpact, upgradeArea.get());
}

}  // namespace game

#pragma once
// Hiring a worker: the purchase stores the worker's level 0 (so it stays at every later load)
// and the zone gives way to the worker and what comes with it.

#include <string>
#include <string_view>

#include "game/unlocks/PurchaseOutcome.h"

namespace game {

class HireWorkerBehavior : public PurchaseOutcome {
public:
    static constexpr std::string_view kTypeName = "HireWorkerBehavior";
    static void Describe(platform::TypeBuilder<HireWorkerBehavior>& type);

    platform::Handle<platform::SceneObject> upgradeArea;
    std::string workerID;

    void SpawnWorker();
    void PurchaseCompleted();
};

}  // namespace game

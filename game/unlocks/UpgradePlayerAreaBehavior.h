#pragma once
// Opening the player's upgrade station: the zone gives way to the station.

#include <string_view>

#include "game/unlocks/PurchaseOutcome.h"

namespace game {

class UpgradePlayerAreaBehavior : public PurchaseOutcome {
public:
    static constexpr std::string_view kTypeName = "UpgradePlayerAreaBehavior";
    static void Describe(platform::TypeBuilder<UpgradePlayerAreaBehavior>& type);

    platform::Handle<platform::SceneObject> upgradeArea;

    void SpawnEngineer();
    void PurchaseCompleted();
};

}  // namespace game

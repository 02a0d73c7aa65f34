/*
 * Supplies the shared upgrade panel with worker levels, where a record's position in the vector is
 * its level. AfterUpgrade is not overridden, so the base's empty hook runs.
 */
#pragma once
// A hired worker's offer panel: levels from the WorkerLevel records.

#include <string_view>
#include <vector>

#include "game/unlocks/UpgradePanel.h"
#include "game/workers/WorkerLevel.h"
#include "platform/content/DataAsset.h"

namespace game {

class UpgradeWorkerUI : public UpgradePanel {
public:
    static constexpr std::string_view kTypeName = "UpgradeWorkerUI";
    static void Describe(platform::TypeBuilder<UpgradeWorkerUI>& type);

    std::vector<platform::AssetRef<WorkerLevel>> workerLevels;

protected:
    // Cast to int so that PriceOf and ValuesOf compare it with a signed index.
    int TableSize() const override { return static_cast<int>(workerLevels.size()); }
    std::optional<int> PriceOf(int index) const override;
    std::string ValuesOf(int index) const override;
    bool ParentsEffects() const override { return false; }
};

}  // namespace game

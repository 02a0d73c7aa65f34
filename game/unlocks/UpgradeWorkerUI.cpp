/*
 * Looks up a worker level's price and display values in workerLevels for the shared upgrade panel,
 * treating an index out of range and an empty record alike.
 */
#include "game/unlocks/UpgradeWorkerUI.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void UpgradeWorkerUI::Describe(platform::TypeBuilder<UpgradeWorkerUI>& type) {
    type.Inherit<UpgradePanel>().Field("workerLevels", &UpgradeWorkerUI::workerLevels);
}

std::optional<int> UpgradeWorkerUI::PriceOf(int index) const {
    if (index < 0 || index >= TableSize() || !workerLevels[index])
        return std::nullopt;
    return workerLevels[index]->price;
}

std::string UpgradeWorkerUI::ValuesOf(int index) const {
    if (index < 0 || index >= TableSize() || !workerLevels[index])
        return "-";
    // All three arguments are floats, so a swapped order would still compile.
    const WorkerLevel& record = *workerLevels[index].get();
    return DescribeValues(record.maxPaintInTank, record.paintAmountPerAction, record.movingSpeed);
}

}  // namespace game

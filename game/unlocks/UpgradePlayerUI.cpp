/*
 * Feeds the shared upgrade panel from playerLevels and refreshes the level badge after an upgrade.
 * PriceOf and ValuesOf refuse the same indexes, so a level without a record has neither price nor
 * values.
 */
#include "game/unlocks/UpgradePlayerUI.h"

#include "game/flow/GameManager.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void UpgradePlayerUI::Describe(platform::TypeBuilder<UpgradePlayerUI>& type) {
    type.Inherit<UpgradePanel>()
        .Field("playerLevels", &UpgradePlayerUI::playerLevels)
        .Field("playerCanvas", &UpgradePlayerUI::playerCanvas);
}

std::optional<int> UpgradePlayerUI::PriceOf(int index) const {
    // The range test must come before the subscript: with three records, index 3 would read past
    // the vector.
    if (index < 0 || index >= TableSize() || !playerLevels[index])
        return std::nullopt;
    return playerLevels[index]->price;
}

std::string UpgradePlayerUI::ValuesOf(int index) const {
    if (index < 0 || index >= TableSize() || !playerLevels[index])
        return "-";
    const PlayerLevel& record = *playerLevels[index].get();
    return DescribeValues(record.maxPaintInTank, record.paintAmountPerAction, record.movingSpeed);
}

void UpgradePlayerUI::AfterUpgrade() {
    // The panel's own canvas wins; with neither canvas, the upgrade simply shows no badge change.
    PlayerLevelCanvas* badge = playerCanvas.get();
    if (!badge) {
        if (GameManager* manager = GameManager::instance.get(); manager && manager->player)
            badge = manager->player->playerLevelCanvas.get();
    }
    if (badge)
        badge->UpdateText();
}

}  // namespace game

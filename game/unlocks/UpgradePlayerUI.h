#pragma once
// The player's offer panel: levels from the PlayerLevel records; after an upgrade the badge
// over the painter shows the new level.

#include <string_view>
#include <vector>

#include "game/painting/PlayerLevel.h"
#include "game/painting/PlayerLevelCanvas.h"
#include "game/unlocks/UpgradePanel.h"
#include "platform/content/DataAsset.h"

namespace game {

class UpgradePlayerUI : public UpgradePanel {
public:
    static constexpr std::string_view kTypeName = "UpgradePlayerUI";
    static void Describe(platform::TypeBuilder<UpgradePlayerUI>& type);

    std::vector<platform::AssetRef<PlayerLevel>> playerLevels;
    platform::Handle<PlayerLevelCanvas> playerCanvas;  // the game manager's player's when unset

protected:
    int TableSize() const override { return static_cast<int>(playerLevels.size()); }
    std::optional<int> PriceOf(int index) const override;
    std::string ValuesOf(int index) const override;
    bool ParentsEffects() const override { return true; }
    void AfterUpgrade() override;
};

}  // namespace game

#pragma once
// What the player's and the workers' offer panels share: the next level and its price read from
// a level table (index = level) and the stored ID + "_level", the upgrade that takes the price
// from the player's wallet and raises the stored level, and the level-up effect on leaving.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ContentEvent.h"

namespace platform {
class Button;
class SceneObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Wallet;

class UpgradePanel : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<UpgradePanel>& type);

    static constexpr float kEffectRise = 0.5f;
    static constexpr float kEffectTiltDegrees = 90.0f;
    static constexpr float kEffectSeconds = 2.0f;

    std::string ID;
    platform::Handle<Wallet> playerWallet;  // the game manager's when unset
    platform::Handle<platform::Button> upgradeButton;
    platform::Handle<platform::Text> levelText;
    platform::Handle<platform::Text> levelCoinText;
    // The painter values of the level on offer (of the top level once it is reached); optional.
    platform::Handle<platform::Text> levelValuesText;
    int level = 0;
    int nextLevel = 1;
    int maxLevel = 0;
    platform::TemplateRef levelUpParticle;
    std::vector<platform::Handle<platform::SceneObject>> upgradeArea;
    bool isUpgraded = false;
    platform::ContentEvent onExit;

    void Upgrade();
    void Exit();

    std::string LevelKey() const { return ID + "_level"; }

protected:
    void OnEnabled() override;
    void UpdateLevelInfo();

    // The level table: its size, an entry's price and painter values (none for a missing entry).
    virtual int TableSize() const = 0;
    virtual std::optional<int> PriceOf(int index) const = 0;
    virtual std::string ValuesOf(int index) const = 0;
    // The player's panel hangs its effects on the upgrade spots; the workers' leave them free.
    virtual bool ParentsEffects() const = 0;
    virtual void AfterUpgrade() {}

    // "Tank 14  Paint 12/s  Speed 5.5".
    static std::string DescribeValues(float tank, float paintPerSecond, float speed);

private:
    Wallet* WalletToPay() const;
    void ShowNothingToBuy(const std::string& levelLabel);
    void ThrowLevelUpEffects();
};

}  // namespace game

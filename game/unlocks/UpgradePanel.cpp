/*
 * Shows the next level on offer and sells it. Enabling the panel runs UpdateLevelInfo, which reads
 * the stored level and sets level, maxLevel and nextLevel; Upgrade works from those members,
 * checks the price again, pays, stores the new level, then refreshes and exits. Exit plays the
 * effects if something was bought and tells the content through onExit.
 */
#include "game/unlocks/UpgradePanel.h"

#include <cmath>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/StoredInt.h"
#include "game/services/Essentials.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/store/PersistentStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace game {

namespace {

void SetText(const platform::Handle<platform::Text>& label, const std::string& text) {
    if (platform::Text* shown = label.get())
        shown->text = text;
}

// Rounds to one decimal, and the stream drops a trailing zero: 2.46 gives "2.5" and 3.0 gives "3".
// The stream's default of six significant digits turns a million into "1e+06".
std::string Number(float value) {
    std::ostringstream text;
    text << (std::round(value * 10.0f) / 10.0f);
    return text.str();
}

}  // namespace

void UpgradePanel::Describe(platform::TypeBuilder<UpgradePanel>& type) {
    type.Field("ID", &UpgradePanel::ID)
        .Field("playerWallet", &UpgradePanel::playerWallet)
        .Field("upgradeButton", &UpgradePanel::upgradeButton)
        .Field("levelText", &UpgradePanel::levelText)
        .Field("levelCoinText", &UpgradePanel::levelCoinText)
        .Field("levelValuesText", &UpgradePanel::levelValuesText)
        .Field("levelUpParticle", &UpgradePanel::levelUpParticle)
        .Field("upgradeArea", &UpgradePanel::upgradeArea)
        .Field("onExit", &UpgradePanel::onExit)
        .Operation("Upgrade", &UpgradePanel::Upgrade)
        .Operation("Exit", &UpgradePanel::Exit);
}

// For 10, 2.5 and 4 this gives "Tank 10  Paint 2.5/s  Speed 4".
std::string UpgradePanel::DescribeValues(float tank, float paintPerSecond, float speed) {
    return "Tank " + Number(tank) + "  Paint " + Number(paintPerSecond) + "/s  Speed " + Number(speed);
}

void UpgradePanel::OnEnabled() {
    UpdateLevelInfo();
}

// The wallet set on the panel wins and the GameManager's is the fallback. The result is null when
// neither exists, so callers must test it.
Wallet* UpgradePanel::WalletToPay() const {
    if (Wallet* wallet = playerWallet.get())
        return wallet;
    GameManager* manager = GameManager::instance.get();
    return manager ? manager->playerWallet.get() : nullptr;
}

void UpgradePanel::ShowNothingToBuy(const std::string& levelLabel) {
    if (platform::Button* button = upgradeButton.get())
        button->interactable = false;
    SetText(levelText, levelLabel);
    SetText(levelCoinText, "-");
}

void UpgradePanel::UpdateLevelInfo() {
    level = ReadStoredInt(store(), LevelKey(), 0);
    // Levels count from 0: a table of 5 entries has top level 4. An empty table gives -1, which
    // sends even a stored level of -1 into the branch below.
    maxLevel = TableSize() - 1;
    // A level at or beyond the table's end (set by hand, or a shorter table) is the top level;
    // nextLevel is not computed there, so a level of 2147483647 cannot wrap.
    if (level >= maxLevel) {
        nextLevel = level;
        ShowNothingToBuy("Level Max");
        // An empty table has no top entry to describe, hence the dash.
        SetText(levelValuesText, maxLevel >= 0 ? ValuesOf(maxLevel) : std::string("-"));
        return;
    }
    nextLevel = level + 1;
    const std::optional<int> price = level >= 0 ? PriceOf(nextLevel) : std::nullopt;
    if (!price || *price < 0) {
        // An unhired worker's -1 (buying its first level would hire it), or a table entry
        // that is missing or would give money away.
        platform::Log::Warning("[unlocks] " + LevelKey() + " " + std::to_string(level) +
                               " has no level to offer after it");
        ShowNothingToBuy("-");
        SetText(levelValuesText, "-");
        return;
    }
    // Labels count from 1: a stored level 0 makes nextLevel 1, shown as "Level 2".
    SetText(levelText, "Level " + std::to_string(nextLevel + 1));
    SetText(levelCoinText, std::to_string(*price));
    SetText(levelValuesText, ValuesOf(nextLevel));
    // Without a wallet the price and values still show, but the button cannot be pressed.
    const Wallet* wallet = WalletToPay();
    if (platform::Button* button = upgradeButton.get())
        button->interactable = wallet && wallet->balance >= *price;
}

void UpgradePanel::Upgrade() {
    Wallet* wallet = WalletToPay();
    // The conditions of UpdateLevelInfo are tested again because Upgrade is also an operation the
    // content can call whatever state the button is in, and the balance may have changed since the
    // panel was filled.
    const std::optional<int> price = level >= 0 && level < maxLevel ? PriceOf(nextLevel) : std::nullopt;
    if (wallet && price && *price >= 0 && wallet->balance >= *price) {
        {
            // The price leaves the wallet and the level rises in one store transaction: no
            // commit, not even an explicit save, can fall between the two writes.
            platform::PersistentStore::WriteGroup together(store());
            // The test above ensures the balance covers the price, so it cannot drop below zero:
            // 120 less a price of 50 leaves 70.
            wallet->balance -= *price;
            wallet->SaveCurrentWallet();
            level += 1;
            store().SetInt(LevelKey(), level);
        }
        // Remembered for Exit, which is where the effects are thrown.
        isUpgraded = true;
        Essentials::Vibrate(HapticTypes::MediumImpact);
    }
    // From here on the steps also run when nothing was bought: the texts are read afresh from the
    // store, AfterUpgrade is called and the panel exits.
    UpdateLevelInfo();
    AfterUpgrade();
    Exit();
}

void UpgradePanel::Exit() {
    if (isUpgraded)
        ThrowLevelUpEffects();
    // isUpgraded is still set while the listeners run; clearing it afterwards keeps a later exit
    // without a purchase from throwing effects.
    onExit.Invoke();
    isUpgraded = false;
}

void UpgradePanel::ThrowLevelUpEffects() {
    if (!levelUpParticle)
        return;
    const glm::quat tilt = glm::angleAxis(glm::radians(kEffectTiltDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
    // Each spot that exists and is visible in the hierarchy gets its own effect; the others are
    // passed over without ending the loop.
    for (const platform::Handle<platform::SceneObject>& spot : upgradeArea) {
        platform::SceneObject* at = spot.get();
        if (!at || !at->activeInHierarchy())
            continue;
        platform::SceneObject* effect =
            world().Instantiate(levelUpParticle, at->position() + glm::vec3(0.0f, kEffectRise, 0.0f), tilt);
        if (!effect)
            continue;
        // Done before the scale is read below, so the hold uses the effect's local scale under its
        // final parent and leaves its size unchanged.
        if (ParentsEffects())
            effect->SetParent(at, true);
        // The effect plays once; a hold of its own scale removes it afterwards.
        engine().tweens().ScaleTo(*effect, effect->localScale(), kEffectSeconds).SetDestroyOnComplete();
    }
}

}  // namespace game

// The offer panels: the level on offer and its price, the top level, the upgrade that takes the
// price and raises the stored level, and the level-up effect.

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/unlocks/UpgradePlayerUI.h"
#include "game/unlocks/UpgradeWorkerUI.h"
#include "game/workers/WorkerLevel.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/PersistentStore.h"
#include "tests/unlocks/UpgradeTestSupport.h"

using upgrade_test::LevelScene;
using upgrade_test::PlayerTable;

namespace {

// What the panel displays, gathered into one value so that a single comparison covers both labels
// and the button.
struct Shown {
    std::string level;
    std::string price;
    bool interactable;
    bool operator==(const Shown&) const = default;
};

// GoogleTest uses this to print a failed comparison, for example as "Level 2" "40" on.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << "\"" << shown.level << "\" \"" << shown.price << "\" "
               << (shown.interactable ? "on" : "off");
}

// The labels and the button are null until MakePlayerPanel has run, so the scene needs its panel
// first.
Shown Read(const LevelScene& scene) {
    return {scene.levelText->text, scene.priceText->text, scene.button->interactable};
}

// Stored levels count from 0, labels count from 1, and the panel names the next level. With
// nothing stored it offers Level 2 at the second price, 40. From 130 that leaves 90, which pays
// exactly for Level 3 and leaves 0.
TEST(UpgradePanel, OffersEachNextLevelAtItsPriceUpToLevelMax) {
    LevelScene scene;
    const auto table = PlayerTable({0, 40, 90});
    game::UpgradePlayerUI& panel = scene.MakePlayerPanel(table);
    int exits = 0;
    panel.onExit.AddListener([&exits] { ++exits; });
    scene.Start(130);

    // Opened only once Start has set the balance, and read with no frame in between, so opening
    // the panel must itself fill the labels.
    panel.object().SetActive(true);
    EXPECT_EQ(Read(scene), (Shown{"Level 2", "40", true}));
    panel.Upgrade();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(scene.t->store().GetInt("Player_level"), 1);
    EXPECT_EQ(scene.wallet->balance, 90);
    EXPECT_EQ(Read(scene), (Shown{"Level 3", "90", true}));  // a balance equal to the price will do
    panel.Upgrade();
    EXPECT_EQ(scene.wallet->balance, 0);
    // The store keeps the balance as text, unlike the level, which is read as an integer.
    EXPECT_EQ(scene.t->store().GetString("PLAYER_balance"), "0");
    EXPECT_EQ(Read(scene), (Shown{"Level Max", "-", false}));
    EXPECT_EQ(scene.badgeText->text, "Lvl 3");

    // A press that reaches the top level's panel anyway buys nothing and still leaves it.
    panel.Upgrade();
    // One exit for each press: two purchases and the refused one.
    EXPECT_EQ(exits, 3);
    EXPECT_EQ(scene.t->store().GetInt("Player_level"), 2);
    EXPECT_EQ(scene.wallet->balance, 0);
}

// The balance of 39 is one short of the price of 40. Upgrade is called directly, past the disabled
// button, so it has to check the money itself.
TEST(UpgradePanel, TooLittleMoneyDisablesTheButtonAndAPressChangesNothing) {
    LevelScene scene;
    const auto table = PlayerTable({0, 40});
    game::UpgradePlayerUI& panel = scene.MakePlayerPanel(table);
    int exits = 0;
    panel.onExit.AddListener([&exits] { ++exits; });
    scene.Start(39);
    panel.object().SetActive(true);
    EXPECT_EQ(Read(scene), (Shown{"Level 2", "40", false}));
    panel.Upgrade();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(scene.wallet->balance, 39);
    // Checks for the key rather than its value: a refused press must not even store a level 0.
    EXPECT_FALSE(scene.t->store().HasKey("Player_level"));
    EXPECT_FALSE(panel.isUpgraded);
}

// The three prices have indexes 0 to 2, so a stored 2 is already the top level, and anything above
// it reads the same. Negative levels show dashes. The balance of 1000 covers every price, so lack
// of money can't be what stops the purchase.
TEST(UpgradePanel, AStoredLevelOutsideTheTableOffersNothingAndNeverWraps) {
    struct Case {
        // 64 bits wide, so that a case can hold a level beyond the range of int.
        std::int64_t stored;
        Shown shown;
    };
    // Adding one to INT_MAX would overflow an int, and INT_MAX + 5 cut to 32 bits would become
    // -2147483644, a negative level. Both must still read as the top level.
    const std::vector<Case> cases = {
        {2, {"Level Max", "-", false}},
        {7, {"Level Max", "-", false}},
        {INT_MAX, {"Level Max", "-", false}},
        {std::int64_t{INT_MAX} + 5, {"Level Max", "-", false}},
        {-1, {"-", "-", false}},
        {-40, {"-", "-", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.stored));
        LevelScene scene;
        const auto table = PlayerTable({0, 40, 90});
        game::UpgradePlayerUI& panel = scene.MakePlayerPanel(table);
        scene.t->store().SetInt("Player_level", c.stored);
        scene.Start(1000);
        panel.object().SetActive(true);
        EXPECT_EQ(Read(scene), c.shown);
        panel.Upgrade();
        EXPECT_EQ(scene.wallet->balance, 1000);
        // The odd value stays in the store as it was; the panel does not clamp it.
        EXPECT_EQ(scene.t->store().GetInt("Player_level"), c.stored);
    }
}

TEST(UpgradePanel, AWorkerPanelReadsTheWorkerLevelRecords) {
    LevelScene scene;
    // Owns the records. The panel is given only their addresses, so the table has to stay in scope
    // while the panel is used.
    std::vector<std::unique_ptr<game::WorkerLevel>> table;
    for (int price : {0, 70}) {
        table.push_back(std::make_unique<game::WorkerLevel>());
        table.back()->price = price;
        table.back()->maxPaintInTank = 8.0f;
        table.back()->paintAmountPerAction = 6.5f;
        table.back()->movingSpeed = 3.0f;
    }
    platform::SceneObject& object = scene.t.world().CreateObject("Worker panel");
    // Kept inactive until the ID, labels and table are filled in. No button is assigned, so this
    // panel has to work with its labels alone.
    object.SetActive(false);
    auto* level = scene.t.world().CreateObject("Level", &object).AddComponent<platform::Text>();
    auto* price = scene.t.world().CreateObject("Price", &object).AddComponent<platform::Text>();
    auto* values = scene.t.world().CreateObject("Values", &object).AddComponent<platform::Text>();
    auto* panel = object.AddComponent<game::UpgradeWorkerUI>();
    panel->ID = "Worker2";
    panel->levelText = level;
    panel->levelCoinText = price;
    panel->levelValuesText = values;
    for (const auto& record : table)
        panel->workerLevels.emplace_back(record.get());
    scene.t->store().SetInt("Worker2_level", 0);  // hired
    scene.Start(100);
    object.SetActive(true);
    EXPECT_EQ(level->text, "Level 2");
    EXPECT_EQ(price->text, "70");
    // Both records hold the same values, so this checks the format: 8.0 appears as 8, while 6.5
    // keeps its decimal.
    EXPECT_EQ(values->text, "Tank 8  Paint 6.5/s  Speed 3");
    panel->Upgrade();
    EXPECT_EQ(scene.t->store().GetInt("Worker2_level"), 1);
    EXPECT_EQ(scene.wallet->balance, 30);
    // A stored level of 1 is the last index of a table of two.
    EXPECT_EQ(level->text, "Level Max");
}

TEST(UpgradePanel, ALevelUpEffectAppearsAtActiveSpotsOnlyAndOnlyAfterAPurchase) {
    testing_support::TestEngineOptions options;
    // The game's own content is needed for the template loaded below.
    options.content = testing_support::GameContent();
    LevelScene scene(options);
    std::vector<platform::ContentError> errors;
    const platform::TemplateRef effect = scene.t->content().LoadTemplate("ZoneCoin", scene.t.world(), errors);
    ASSERT_TRUE(effect);
    const auto table = PlayerTable({0, 40, 90});
    game::UpgradePlayerUI& panel = scene.MakePlayerPanel(table);
    panel.levelUpParticle = effect;
    platform::SceneObject& shown = scene.t.world().CreateObject("Spot");
    shown.SetPosition({3, 0, 0});
    platform::SceneObject& hidden = scene.t.world().CreateObject("Hidden spot");
    hidden.SetActive(false);
    panel.upgradeArea = {&shown, &hidden};
    // Enough for exactly one upgrade at 40.
    scene.Start(40);
    panel.object().SetActive(true);

    panel.Exit();  // nothing bought yet
    EXPECT_TRUE(shown.children().empty());
    // Upgrade leaves the panel by itself, so the effect appears without a separate call to Exit.
    // It also leaves isUpgraded false again, so the later Exit adds nothing.
    panel.Upgrade();
    ASSERT_EQ(shown.children().size(), 1u);
    EXPECT_TRUE(hidden.children().empty());
    // The spot lies at height 0, so the effect sits half a unit above it.
    EXPECT_NEAR(shown.children()[0]->position().y, 0.5f, 1e-5f);
    EXPECT_FALSE(panel.isUpgraded);
    panel.Exit();  // leaving again throws no second effect
    EXPECT_EQ(shown.children().size(), 1u);
    scene.t.RunFor(2.5f);
    EXPECT_TRUE(shown.children().empty());  // the effect removes itself
}

}  // namespace

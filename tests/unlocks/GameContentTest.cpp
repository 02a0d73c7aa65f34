// The game's own templates at work in the first job's scene: the player's painter pays a
// purchase zone and shows its price going down, and walks into an upgrade station whose offer
// panel in the game's canvas sells the next level through its buttons.

#include <string>

#include <gtest/gtest.h>

#include "game/economy/Transaction.h"
#include "game/economy/TransactionCanvas.h"
#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/painting/Player.h"
#include "game/ui/CanvasHandler.h"
#include "game/unlocks/UpgradeAreaBehavior.h"
#include "game/unlocks/UpgradePlayerUI.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Seconds per frame: 30 frames make 0.6 seconds of game time.
constexpr float kStep = 0.02f;

class GameTemplates : public ::testing::Test {
protected:
    // Starts each test in the first job's scene with 200 in the wallet. The balance is written
    // before the scene loads, so whatever reads it while loading finds it.
    GameTemplates() {
        testing_support::TestEngineOptions options;
        options.content = testing_support::GameContent();
        t = std::make_unique<TestEngine>(options);
        (*t)->store().SetString("PLAYER_balance", "200");
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE((*t)->scenes().LoadNow((*t)->content().SceneIndex("FirstJob")));
        t->Frame(kStep);
        player = t->world().FindFirst<game::Player>();
    }

    // Makes a copy of a content template in the running world, unrotated (the quaternion starts
    // with w). If the template fails to load, the first content error appears in the test's
    // message.
    platform::SceneObject& Place(const std::string& name, glm::vec3 position) {
        std::vector<platform::ContentError> errors;
        const platform::TemplateRef what = (*t)->content().LoadTemplate(name, t->world(), errors);
        EXPECT_TRUE(what) << (errors.empty() ? "" : errors.front().ToString());
        return *t->world().Instantiate(what, position, glm::quat(1, 0, 0, 0));
    }

    // Looks the label up by its path on each call, and the returned reference is to the live
    // component, so its text is the current one.
    platform::Text& Label(const std::string& path) {
        platform::SceneObject* object = t->world().FindByPath(path);
        EXPECT_TRUE(object) << path;
        return *object->GetComponent<platform::Text>();
    }

    std::unique_ptr<TestEngine> t;
    game::Player* player = nullptr;
};

TEST_F(GameTemplates, ThePainterPaysAZoneAndItsLabelCountsDown) {
    platform::SceneObject& zone = Place("PurchaseZone", {-6, 0, 6});
    auto* transaction = zone.GetComponent<game::Transaction>();
    // Id and price are set before the first frame runs on the new zone; the label then shows the
    // full price of 12.
    transaction->transactionID = "TestZone";
    transaction->totalPrice = 12;
    t->Frames(2, kStep);
    platform::SceneObject& price = *t->world().FindByPath("PurchaseZone/Price");
    EXPECT_TRUE(price.activeSelf());
    EXPECT_EQ(Label("PurchaseZone/Price/Amount").text, "12");

    ASSERT_TRUE(player);
    // Moving the painter onto the zone is all it takes to pay: no button is pressed and no payment
    // method is called here.
    player->object().SetPosition(zone.position());
    t->Frames(30, kStep);
    EXPECT_EQ(transaction->state, game::TransactionState::PURCHASED);
    EXPECT_FALSE(price.activeSelf());
    // 200 - 12 = 188, both in the store and on the money label of the canvas.
    EXPECT_EQ((*t)->store().GetString("PLAYER_balance"), "188");
    EXPECT_EQ(Label("GameCanvas/Money/Amount").text, "188");
}

TEST_F(GameTemplates, TheStationOpensTheCanvasOfferPanelWhoseButtonSellsTheNextLevel) {
    platform::SceneObject& stationObject = Place("UpgradeStation", {-6, 0, 6});
    auto* station = stationObject.GetComponent<game::UpgradeAreaBehavior>();
    platform::SceneObject* panel = t->world().FindByPath("GameCanvas/UpgradePlayerPanel");
    ASSERT_TRUE(panel);
    // The station comes from a template and the panel from the scene, so the test joins them by
    // hand: the station gets the panel to open, and the panel's exit leads back to the station.
    station->offerPanel = panel;
    auto* offer = panel->GetComponent<game::UpgradePlayerUI>();
    offer->onExit.AddListener([station] { station->Exit(0.2f); });
    t->Frames(2, kStep);

    player->object().SetPosition(stationObject.position());
    t->Frames(25, kStep);
    ASSERT_TRUE(panel->activeInHierarchy());
    // While the offer is open the camera follows the station's zoom point and not the painter.
    EXPECT_EQ(game::GameManager::instance->camBehavior->target.get(),
              t->world().FindByPath("UpgradeStation/Zoom Point"));
    const std::string card = "GameCanvas/UpgradePlayerPanel/Card/";
    ASSERT_GE(offer->playerLevels.size(), 2u);
    EXPECT_EQ(Label(card + "Level").text, "Level 2");
    // Index 1 is the level on sale. Labels count from one, so it reads Level 2, while the store
    // holds the index itself, 1 after the purchase.
    EXPECT_EQ(Label(card + "Price/Amount").text, std::to_string(offer->playerLevels[1]->price));
    auto* button = t->world().FindByPath(card + "UpgradeButton")->GetComponent<platform::Button>();
    ASSERT_TRUE(button->interactable);

    // No frame runs between the click and the checks, so saving the level, paying, closing the
    // panel and letting the player move again must all happen within the click.
    button->Click();
    EXPECT_EQ((*t)->store().GetInt("Player_level"), 1);
    EXPECT_EQ((*t)->store().GetString("PLAYER_balance"), std::to_string(200 - offer->playerLevels[1]->price));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(player->canMove);
}

TEST_F(GameTemplates, TheDebugPanelFromTheSettingsPaysTheZoneStoodInAndStartsOver) {
    // Clicks a button of the game's canvas by its path. The ASSERT returns from this lambda only:
    // on a missing button the click is skipped and the test goes on with the next line.
    const auto press = [this](const std::string& path) {
        platform::SceneObject* object = t->world().FindByPath("GameCanvas/" + path);
        ASSERT_TRUE(object) << path;
        object->GetComponent<platform::Button>()->Click();
    };
    platform::SceneObject& zone = Place("PurchaseZone", {-6, 0, 6});
    auto* transaction = zone.GetComponent<game::Transaction>();
    transaction->transactionID = "TestZone";
    transaction->totalPrice = 100;
    // One payment of 1000 exceeds the 200 in the wallet, so the zone takes nothing on its own and
    // the price is still 100 when the debug button is pressed.
    transaction->amountPerPayment = 1000;  // too much to pay by standing there
    (*t)->store().SetInt("OtherZone_remainingPrice", 4);
    (*t)->store().SetInt("OtherZone_state", 0);
    t->Frames(2, kStep);
    player->object().SetPosition(zone.position());
    t->Frames(3, kStep);

    // Goes the way a player would, through the settings, and not straight to the debug panel.
    // Opening it also leaves a mark in the store.
    game::CanvasHandler::instance->SettingsMenu();
    press("SettingsPanel/DebugButton");
    platform::SceneObject* debug = t->world().FindByPath("GameCanvas/DebugPanel");
    ASSERT_TRUE(debug->activeInHierarchy());
    EXPECT_EQ((*t)->store().GetInt("DebugPanel"), 1);

    press("DebugPanel/PayButton");
    // One press moves 10 from the wallet to the zone the painter stands in: 100 becomes 90, and
    // 200 becomes 190.
    EXPECT_EQ(transaction->remainingPrice, 90);
    EXPECT_EQ((*t)->store().GetString("PLAYER_balance"), "190");

    press("DebugPanel/ResetButton");
    EXPECT_EQ((*t)->store().GetString("PLAYER_balance"), "0");
    EXPECT_FALSE((*t)->store().HasKey("TestZone_remainingPrice"));
    // The test makes no zone for this id, only its keys in the store, so the reset has to clear
    // saved zones beyond the one placed here.
    EXPECT_FALSE((*t)->store().HasKey("OtherZone_remainingPrice"));
    // The default of -1 tells a stored 0 from a missing key: the reset must write these values,
    // not just delete them.
    EXPECT_EQ((*t)->store().GetInt("pastZero", -1), 0);
    EXPECT_EQ((*t)->store().GetInt("Player_level", -1), 0);
    // The money label must follow at once, as no frame has run since the reset.
    EXPECT_EQ(Label("GameCanvas/Money/Amount").text, "0");
}

}  // namespace

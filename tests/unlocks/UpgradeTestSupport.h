/*
 * Builds the objects an upgrade test needs in a TestEngine's world and keeps plain pointers to
 * them for the test to read and change. Constructing a LevelScene makes the services, an inactive
 * painter and an active camera, and MakePlayerPanel adds an inactive panel. Start then sets the
 * balance, activates the painter and runs one frame. A panel test makes its panel first, calls
 * Start, and only then opens the panel. The caller owns the level table, which has to stay in
 * scope while the panel is used.
 */
#pragma once
// Shared set-up of the upgrade tests: a level scene's pieces made in code (game manager, follow
// camera, the player's painter with its wallet) and an offer panel over a level table.

#include <memory>
#include <string>
#include <vector>

#include "game/camera/FixedCamFollow.h"
#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/painting/Player.h"
#include "game/painting/PlayerLevel.h"
#include "game/services/VibrationHandler.h"
#include "game/unlocks/UpgradePlayerUI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestEngine.h"

namespace upgrade_test {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

// Prices of the levels after the first one; the first one's is never asked.
inline std::vector<std::unique_ptr<game::PlayerLevel>> PlayerTable(const std::vector<int>& prices) {
    std::vector<std::unique_ptr<game::PlayerLevel>> table;
    for (int price : prices) {
        auto level = std::make_unique<game::PlayerLevel>();
        level->price = price;
        // Grows with the number of records made so far: three prices give tanks of 10, 14 and 18.
        level->maxPaintInTank = 10.0f + static_cast<float>(table.size()) * 4.0f;
        level->paintAmountPerAction = 10.0f;
        level->movingSpeed = 5.0f;
        table.push_back(std::move(level));
    }
    return table;
}

class LevelScene {
public:
    explicit LevelScene(testing_support::TestEngineOptions options = {}) : t(std::move(options)) {
        platform::SceneObject& services = t.world().CreateObject("Services");
        services.AddComponent<game::VibrationHandler>();
        manager = services.AddComponent<game::GameManager>();

        painter = &t.world().CreateObject("Player");
        // Inactive until Start, so its components have their fields and the balance before they
        // first become active.
        painter->SetActive(false);
        // Away from the origin, so nothing placed there is touched until a test moves the painter.
        painter->SetPosition({0.0f, 0.0f, -10.0f});
        painter->SetTag("Player");
        auto* body = painter->AddComponent<platform::RigidBody>();
        // No floor is made here, so with gravity the painter would fall away from where a test
        // puts it.
        body->useGravity = false;
        painter->AddComponent<platform::SphereCollider>()->radius = 0.4f;
        player = painter->AddComponent<game::Player>();
        player->painterID = "Player";
        player->physicsBody = body;
        platform::SceneObject& badge = t.world().CreateObject("Badge", painter);
        player->playerLevelCanvas = badge.AddComponent<game::PlayerLevelCanvas>();
        badgeText = badge.AddComponent<platform::Text>();
        player->playerLevelCanvas->levelText = badgeText;
        wallet = painter->AddComponent<game::Wallet>();
        // The tests find the balance under PLAYER_balance but the level under Player_level, so the
        // case of the two IDs matters.
        wallet->walletID = "PLAYER";
        wallet->isPlayerWallet = true;

        platform::SceneObject& cameraObject = t.world().CreateObject("Camera");
        cameraObject.SetActive(false);
        camera = cameraObject.AddComponent<game::FixedCamFollow>();
        // Starts on the painter, so a test can see the target change and come back.
        camera->target = painter;
        cameraObject.SetActive(true);
    }

    // Switches the painter on with this balance and lets everything start.
    void Start(std::int64_t balance) {
        // Set before the painter is activated, so whatever starts with it already finds this
        // balance.
        wallet->balance = balance;
        painter->SetActive(true);
        t.Frame(kStep);
    }

    // A closed player panel over `table`, with its button and labels.
    game::UpgradePlayerUI& MakePlayerPanel(const std::vector<std::unique_ptr<game::PlayerLevel>>& table) {
        platform::SceneObject& object = t.world().CreateObject("Panel");
        object.SetActive(false);
        // The button and both labels are also kept in the scene's members, so a second call would
        // point those at the newer panel.
        button = t.world().CreateObject("Button", &object).AddComponent<platform::Button>();
        levelText = t.world().CreateObject("Level", &object).AddComponent<platform::Text>();
        priceText = t.world().CreateObject("Price", &object).AddComponent<platform::Text>();
        auto* panel = object.AddComponent<game::UpgradePlayerUI>();
        panel->ID = "Player";
        panel->upgradeButton = button;
        panel->levelText = levelText;
        panel->levelCoinText = priceText;
        // Table order is kept, because a stored level is an index into this list: 0 is the first
        // record.
        for (const auto& level : table)
            panel->playerLevels.emplace_back(level.get());
        return *panel;
    }

    // Holds the world that the pointers below refer to; they own nothing. The button and the two
    // panel labels stay null until MakePlayerPanel is called.
    testing_support::TestEngine t;
    game::GameManager* manager = nullptr;
    platform::SceneObject* painter = nullptr;
    game::Player* player = nullptr;
    game::Wallet* wallet = nullptr;
    game::FixedCamFollow* camera = nullptr;
    platform::Text* badgeText = nullptr;
    platform::Button* button = nullptr;
    platform::Text* levelText = nullptr;
    platform::Text* priceText = nullptr;
};

}  // namespace upgrade_test

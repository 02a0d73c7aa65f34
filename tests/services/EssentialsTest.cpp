// The shared entry points: they reach the current scene's services and do nothing without them.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/services/Essentials.h"
#include "game/services/VibrationHandler.h"
#include "platform/core/Random.h"
#include "tests/support/TestEngine.h"

using game::GameManager;
using game::HapticTypes;
using game::VibrationHandler;
using platform::HapticPreset;
using testing_support::TestEngine;
namespace Essentials = game::Essentials;

namespace {

// Calls the free functions in Essentials with and without the scene objects that serve them, and
// reads the effects from the engine's haptics record and scene loader. With no service present,
// calls must return quietly, and those with a result return a false or empty one. The other tests
// add VibrationHandler or GameManager components first and check which one answers. The last test
// needs no engine, because the world message preset is computed from its point alone.
TEST(Essentials, WithoutTheServicesEveryCallIsSkipped) {
    TestEngine t;
    ASSERT_TRUE(t->scenes().LoadNow(0));
    Essentials::Vibrate(HapticTypes::Success);
    Essentials::RestartLevel();
    Essentials::DisplayWorldMessage({0, 0, 0}, "Tank full");
    Essentials::DisplayUIMessage("Hello");
    EXPECT_FALSE(Essentials::DisplayWorldCoinMessage({0, 0, 0}, "5"));
    EXPECT_EQ(Essentials::RandomPlayerName(), std::nullopt);
    EXPECT_TRUE(t->haptics().Played().empty());
    EXPECT_FALSE(t->scenes().HasPendingLoad());
}

TEST(Essentials, VibrateGoesToTheNewestHandler) {
    TestEngine t;
    t.world().CreateObject("Old services").AddComponent<VibrationHandler>();
    auto* newest = t.world().CreateObject("New services").AddComponent<VibrationHandler>();
    t.Frame();
    Essentials::Vibrate(HapticTypes::RigidImpact);
    // Exactly one entry also shows that the older handler did not play alongside the newest.
    EXPECT_EQ(t->haptics().Played(), std::vector<HapticPreset>{HapticPreset::RigidImpact});

    newest->allowedToVibrate = false;  // the newest one decides, even when the older would play
    Essentials::Vibrate(HapticTypes::RigidImpact);
    EXPECT_EQ(t->haptics().Played().size(), 1u);
}

TEST(Essentials, RestartLevelReloadsThroughTheGameManager) {
    TestEngine t;
    ASSERT_TRUE(t->scenes().LoadNow(1));
    t.world().CreateObject("Services").AddComponent<VibrationHandler>();
    t.world().CreateObject("Game").AddComponent<GameManager>();
    t.Frame();
    // The LoadNow above has already been counted, so the test compares against this number instead
    // of a fixed total.
    const int loads = t->scenes().loadsDone();
    Essentials::RestartLevel();
    // The restart takes effect during a frame, not inside the call, so the count is read only
    // after this one.
    t.Frame();
    EXPECT_EQ(t->scenes().loadsDone(), loads + 1);
    EXPECT_EQ(t->scenes().activeSceneName(), "Other");
}

TEST(Essentials, RandomPlayerNameDrawsFromTheGameManagersNames) {
    TestEngine t;
    auto* manager = t.world().CreateObject("Game").AddComponent<GameManager>();
    EXPECT_EQ(Essentials::RandomPlayerName(), std::nullopt);  // no names to draw from
    manager->playerNames = {"Ada", "Bo", "Cy"};
    platform::Random::Seed(3);
    std::set<std::string> drawn;
    // A missing name would put "(none)" into the set and fail the comparison. With three names and
    // 200 draws, leaving one out by chance is practically impossible, and the seed makes the run
    // repeatable.
    for (int i = 0; i < 200; ++i)
        drawn.insert(Essentials::RandomPlayerName().value_or("(none)"));
    EXPECT_EQ(drawn, (std::set<std::string>{"Ada", "Bo", "Cy"}));
}

TEST(Essentials, AWorldMessageRisesFromOneAndAHalfUnitsAboveItsPoint) {
    const Essentials::MessagePreset atOrigin = Essentials::WorldMessagePreset({0, 0, 0});
    EXPECT_EQ(atOrigin.position, glm::vec3(0, 1.5f, 0));
    // moveTo is added to the position: 1.5 plus a rise of 0.6 ends at 2.1.
    EXPECT_EQ(atOrigin.position + atOrigin.moveTo, glm::vec3(0, 2.1f, 0));
    EXPECT_FLOAT_EQ(atOrigin.moveTime, 0.5f);
    EXPECT_TRUE(atOrigin.lookAtCamera);

    const Essentials::MessagePreset elsewhere = Essentials::WorldMessagePreset({2, -1, 3});
    EXPECT_EQ(elsewhere.position, glm::vec3(2, 0.5f, 3));
    EXPECT_EQ(elsewhere.moveTo, atOrigin.moveTo);  // an offset, not a place
}

}  // namespace

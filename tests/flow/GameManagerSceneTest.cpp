// The game manager inside loaded scenes: the scene-loaded notification, restarts, and the
// class-wide events across loads, with the level progression of the boot scene.

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Log.h"
#include "tests/flow/FlowTestSupport.h"

using flow_test::EventCounts;
using flow_test::FlowContent;
using game::GameManager;
using game::GameState;
using game::LevelManager;
using platform::HapticPreset;
using testing_support::TestEngine;

namespace {

// Positions in the build list of the test content, where scene 0 is the boot scene with the level
// progression.
constexpr int kBase = 1;
constexpr int kFirstJob = 2;  // its game manager starts automatically

TEST(GameManagerScene, ALoadedSceneIsReadyWithOnReadyThenStartsAutomaticallyBeforeItsFirstFrame) {
    TestEngine t(FlowContent());
    // Subscribed before the load, because OnReady fires inside LoadNow; a later subscription would
    // count 0.
    EventCounts events;
    platform::LogCapture log;
    ASSERT_TRUE(t->scenes().LoadNow(kFirstJob));
    ASSERT_TRUE(GameManager::instance);
    // Checked before any frame has run: the automatic start comes only with the next one.
    EXPECT_EQ(GameManager::instance->gameState, GameState::READY);
    EXPECT_EQ(events.ready, 1);
    EXPECT_TRUE(log.Contains("[GAME MANAGER] Level Ready"));
    EXPECT_EQ(events.start, 0);

    t.Frame();
    EXPECT_EQ(GameManager::instance->gameState, GameState::INGAME);
    EXPECT_EQ(events.start, 1);
}

TEST(GameManagerScene, RestartReloadsTheActiveSceneWithANewGameManager) {
    TestEngine t(FlowContent());
    ASSERT_TRUE(t->scenes().LoadNow(kBase));
    t.Frame();
    // A handle, because the reload destroys this manager: it turns false then, where a plain
    // pointer would dangle.
    const platform::Handle<GameManager> before = GameManager::instance;
    const int loads = t->scenes().loadsDone();
    // Drops the selection played when the first manager became active, so the one seen below
    // belongs to the restart.
    t->haptics().ClearPlayed();

    before->RestartLevel();
    // Checked before the frame, as the reloaded scene's manager plays a selection of its own.
    EXPECT_EQ(t->haptics().Played(), std::vector<HapticPreset>{HapticPreset::Selection});
    t.Frame();

    EXPECT_EQ(t->scenes().loadsDone(), loads + 1);
    EXPECT_EQ(t->scenes().activeSceneIndex(), kBase);
    EXPECT_FALSE(before);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->gameState, GameState::READY);
}

TEST(GameManagerScene, EventsKeepTheirSubscribersAcrossLoadsAndEachWinCountsALevel) {
    TestEngine t(FlowContent());
    EventCounts events;
    ASSERT_TRUE(t->scenes().LoadNow(0));
    t.Frame();  // the level progression starts and asks for the first job
    t.Frame();  // the first job's game manager starts automatically
    ASSERT_EQ(t->scenes().activeSceneIndex(), kFirstJob);
    ASSERT_TRUE(LevelManager::Instance);
    ASSERT_EQ(GameManager::instance->gameState, GameState::INGAME);

    GameManager::instance->Win();
    EXPECT_EQ(t->store().GetInt("level", 0), 2);
    // The stored scene to repeat is tested as a range, not one value: 3 to 7 are the five looping
    // jobs that follow the first job.
    const std::int64_t repeat = t->store().GetInt("fakel", 0);
    EXPECT_GE(repeat, 3);
    EXPECT_LE(repeat, 7);

    GameManager::instance->RestartLevel();
    // The first frame reloads the scene and the second starts its manager. A win outside INGAME
    // would be ignored, hence the assertion before the next one.
    t.Frame();
    t.Frame();
    ASSERT_EQ(GameManager::instance->gameState, GameState::INGAME);
    GameManager::instance->Win();
    // The counters were subscribed once, before the boot scene, yet they have seen both managers.
    // The level progression also outlived the loads: its count went from 2 to 3.
    EXPECT_EQ(events.win, 2);
    EXPECT_EQ(events.start, 2);
    EXPECT_EQ(LevelManager::Instance->currentLevel, 3);
    EXPECT_EQ(t->store().GetInt("level", 0), 3);
}

}  // namespace

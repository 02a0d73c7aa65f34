// The game's real content: every scene of the build list loads cleanly, every level scene holds
// the services the game expects, and a launch goes where the store says.

#include <string>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/SoundModule.h"
#include "game/services/VibrationHandler.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

TestEngineOptions Game() {
    TestEngineOptions options;
    options.content = testing_support::GameContent();
    return options;
}

// Joins the captured lines of level Error, one per row, and skips the other levels. An empty
// result means no errors, so a test can compare it with "" and a failure prints the errors
// themselves.
std::string Errors(const platform::LogCapture& log) {
    std::string text;
    for (const platform::LogLine& line : log.Lines()) {
        if (line.level == platform::LogLevel::Error)
            text += line.text + "\n";
    }
    return text;
}

TEST(GameContent, TheBuildListHasTheBootBaseFirstJobOneJobPerLoopingLevelThenTheDemos) {
    TestEngine t(Game());
    // Asserted, not just expected: the names at 0 to 2 are read next, and a shorter list must stop
    // the test first.
    ASSERT_GE(t->content().SceneCount(), 4);
    EXPECT_EQ(t->content().SceneName(0), "Boot");
    EXPECT_EQ(t->content().SceneName(1), "Base");
    EXPECT_EQ(t->content().SceneName(2), "FirstJob");

    // The looping count is a field of the live level progression, so the boot scene has to be
    // loaded before the expected size can be worked out.
    ASSERT_TRUE(t->scenes().LoadNow(0));
    ASSERT_TRUE(game::LevelManager::Instance);
    // The demo levels come after the looping range, so no level progression ever picks them.
    const int demos = 3 + game::LevelManager::Instance->loopingLevelCount;
    // With a loopingLevelCount of 5, for example, the jobs take scenes 3 to 7, the demos 8 and 9,
    // and the list must hold exactly 10.
    ASSERT_EQ(t->content().SceneCount(), demos + 2);
    EXPECT_EQ(t->content().SceneName(demos), "Runner");
    EXPECT_EQ(t->content().SceneName(demos + 1), "Examples");
}

TEST(GameContent, EverySceneLoadsAndRunsWithoutErrors) {
    // This engine only supplies the count and is destroyed at the end of the statement, before the
    // loop builds its own.
    const int count = TestEngine(Game())->content().SceneCount();
    for (int index = 0; index < count; ++index) {
        // A new engine for each scene keeps objects and stored values of one scene from hiding or
        // causing errors in the next.
        TestEngine t(Game());
        platform::LogCapture log;
        ASSERT_TRUE(t->scenes().LoadNow(index)) << Errors(log);
        t.Frames(5);
        EXPECT_EQ(Errors(log), "") << "scene " << index;
    }
}

TEST(GameContent, EveryLevelSceneHoldsItsGameManagerFeedbackServicesAndMainCamera) {
    const int count = TestEngine(Game())->content().SceneCount();
    // Starts after the boot scene, which holds the level progression and is no level. The demo
    // scenes are checked too.
    for (int index = 1; index < count; ++index) {
        TestEngine t(Game());
        ASSERT_TRUE(t->scenes().LoadNow(index));
        const std::string scene = t->content().SceneName(index);
        EXPECT_EQ(t.world().FindAll<game::GameManager>().size(), 1u) << scene;
        EXPECT_TRUE(t.world().FindFirst<game::VibrationHandler>()) << scene;
        EXPECT_TRUE(platform::Camera::Main(t.world())) << scene;
        const game::SoundModule* sound = t.world().FindFirst<game::SoundModule>();
        ASSERT_TRUE(sound) << scene;
        EXPECT_FALSE(sound->sources.empty()) << scene;
        for (const auto& source : sound->sources)
            EXPECT_TRUE(source) << scene;
    }
}

struct LaunchCase {
    bool pastZero;
    int scene;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << "pastZero " << c.pastZero << " scene " << c.scene;
}

class GameLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(GameLaunch, FromTheBootSceneGoesToTheFirstJobOrTheBase) {
    TestEngine t(Game());
    // Must be stored before the boot scene loads. The other case leaves the key missing, as on a
    // first launch, instead of storing 0.
    if (GetParam().pastZero)
        t->store().SetInt("pastZero", 1);
    ASSERT_TRUE(t->scenes().LoadNow(0));
    // The boot scene is left during these frames, not inside LoadNow, so the active scene is read
    // only afterwards.
    t.Frames(2);
    EXPECT_EQ(t->scenes().activeSceneIndex(), GetParam().scene);
    EXPECT_TRUE(game::LevelManager::Instance);
    EXPECT_TRUE(game::GameManager::instance);
}

INSTANTIATE_TEST_SUITE_P(FreshAndPastZero, GameLaunch,
                         ::testing::Values(LaunchCase{false, 2}, LaunchCase{true, 1}));

}  // namespace

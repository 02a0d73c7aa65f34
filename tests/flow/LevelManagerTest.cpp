// The level progression: the scene chosen at launch, the painting job chosen by the crew's
// upgrades, the level count and the repeat level, and the template path by level number.

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/flow/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/scene/TypeInfo.h"
#include "tests/flow/FlowTestSupport.h"

using flow_test::FlowContent;
using flow_test::MakeLevels;
using game::LevelManager;
using testing_support::TestEngine;

namespace {

constexpr int kIntro = 2;
constexpr int kLooping = 5;

// The level texts of the analytics events sent so far.
std::vector<std::string> AnalyticsLevels(TestEngine& t) {
    std::vector<std::string> levels;
    for (const std::string& line : t->analytics().Sent()) {
        const nlohmann::json event = nlohmann::json::parse(line);
        EXPECT_EQ(event.at("event"), "game_started");
        levels.push_back(event.at("level").get<std::string>());
    }
    return levels;
}

// A progression started as at launch: the store read, the start-up scene loaded.
LevelManager& Launch(TestEngine& t, int looping = kLooping) {
    LevelManager& levels = MakeLevels(t.world(), kIntro, looping);
    t.Frame();
    return levels;
}

struct LaunchCase {
    std::optional<int> pastZero;
    int scene;
    std::vector<std::string> analytics;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << "pastZero " << (c.pastZero ? std::to_string(*c.pastZero) : "none") << " scene " << c.scene;
}

class LevelLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LevelLaunch, GoesToTheFirstJobUntilItIsDoneThenToTheBase) {
    TestEngine t(FlowContent());
    if (GetParam().pastZero)
        t->store().SetInt("pastZero", *GetParam().pastZero);
    ASSERT_TRUE(t->scenes().LoadNow(0));  // the boot scene's own level progression
    t.Frame();
    EXPECT_EQ(t->scenes().activeSceneIndex(), GetParam().scene);
    EXPECT_EQ(AnalyticsLevels(t), GetParam().analytics);
    ASSERT_TRUE(LevelManager::Instance);  // it survived the load
    EXPECT_TRUE(LevelManager::Instance->object().survivesSceneLoads());
    EXPECT_EQ(LevelManager::Instance->currentLevel, 1);
    EXPECT_EQ(LevelManager::Instance->fakeLevel, -1);
}

INSTANTIATE_TEST_SUITE_P(PastZero, LevelLaunch,
                         ::testing::Values(LaunchCase{std::nullopt, 2, {}}, LaunchCase{0, 2, {}},
                                           LaunchCase{-1, 2, {}}, LaunchCase{1, 1, {"0"}},
                                           LaunchCase{3, 1, {"0"}}));

TEST(LevelManager, ReadsTheStoredLevelAndRepeatLevel) {
    TestEngine t(FlowContent());
    t->store().SetInt("level", 6);
    t->store().SetInt("fakel", 4);
    LevelManager& levels = Launch(t);
    EXPECT_EQ(levels.currentLevel, 6);
    EXPECT_EQ(levels.fakeLevel, 4);
}

TEST(LevelManager, TheLevelCounterStopsAtTheTopOfItsRangeInsteadOfWrapping) {
    constexpr int kTop = std::numeric_limits<int>::max();
    TestEngine t(FlowContent());
    t->store().SetInt("level", kTop);
    LevelManager& levels = Launch(t);
    levels.LevelCompleted();
    EXPECT_EQ(levels.currentLevel, kTop);
    EXPECT_EQ(t->store().GetInt("level"), kTop);
    levels.HackChangeLevel(10);
    EXPECT_EQ(levels.currentLevel, kTop);
    levels.HackChangeLevel(std::numeric_limits<int>::min());
    EXPECT_EQ(levels.currentLevel, 1);
}

// Reads one field of the level progression as content would, keeping the error.
struct FieldRead : platform::ContentContext {
    std::string error;
    void Fail(std::string message) override { error = std::move(message); }
    void Link(std::string, std::function<std::string(platform::SceneObject&)>) override {}
    platform::TemplateRef FindTemplate(std::string_view) override { return nullptr; }
    const platform::DataAsset* FindAsset(std::string_view, const platform::TypeInfo&) override {
        return nullptr;
    }
};

TEST(LevelManager, LevelCountsFarBeyondAnyDesignAreContentErrors) {
    for (const char* field : {"introLevelCount", "loopingLevelCount"}) {
        LevelManager levels;
        FieldRead context;
        const platform::FieldInfo* info = platform::TypeOf<LevelManager>().FindField(field);
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(
            info->read(static_cast<platform::Component*>(&levels), nlohmann::json(2147483647), context));
        EXPECT_NE(context.error.find("from 0 to 1000, got 2147483647"), std::string::npos) << context.error;
        EXPECT_TRUE(info->read(static_cast<platform::Component*>(&levels), nlohmann::json(5), context));
    }
}

// The test override changes the numbers in memory only; "pastZero" still picks the scene.
class TestLevelOverride : public ::testing::TestWithParam<bool> {};

TEST_P(TestLevelOverride, LeavesTheStoreAloneAndStillStartsByPastZero) {
    const bool pastZero = GetParam();
    TestEngine t(FlowContent());
    t->store().SetInt("level", 9);
    if (pastZero)
        t->store().SetInt("pastZero", 1);
    LevelManager& levels = MakeLevels(t.world(), kIntro, kLooping);
    levels.startTestLevel = true;
    levels.TestLevel = 4;
    t.Frame();
    EXPECT_EQ(levels.currentLevel, 4);
    EXPECT_EQ(levels.fakeLevel, 4);
    EXPECT_EQ(t->store().GetInt("level", 0), 9);
    EXPECT_FALSE(t->store().HasKey("fakel"));
    EXPECT_EQ(t->scenes().activeSceneIndex(), pastZero ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(PastZero, TestLevelOverride, ::testing::Bool());

// The experience score: player levels 0-2 add 0, 3-5 add 1, 6 and more add 2; each hired
// worker (a stored level of 0 or more) adds 1. The job is 3 + the score, within the jobs there are.
struct PaintSceneCase {
    const char* name;
    int playerLevel;  // -100: not stored
    std::vector<std::pair<std::string, int>> workers;
    int looping;
    int scene;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const PaintSceneCase& c, std::ostream* os) {
    *os << c.name;
}

class PaintScene : public ::testing::TestWithParam<PaintSceneCase> {};

TEST_P(PaintScene, FollowsTheCrewsExperience) {
    const PaintSceneCase& c = GetParam();
    TestEngine t(FlowContent());
    LevelManager& levels = Launch(t, c.looping);
    if (c.playerLevel != -100)
        t->store().SetInt("Player_level", c.playerLevel);
    for (const auto& [key, level] : c.workers)
        t->store().SetInt(key, level);

    levels.LoadPaintScene();
    t.Frame();
    EXPECT_EQ(t->scenes().activeSceneIndex(), c.scene);
    EXPECT_EQ(AnalyticsLevels(t), std::vector<std::string>{"1"});
}

INSTANTIATE_TEST_SUITE_P(
    Scores, PaintScene,
    ::testing::Values(
        PaintSceneCase{"NothingStored", -100, {}, 5, 3}, PaintSceneCase{"PlayerTwoNoWorkers", 2, {}, 5, 3},
        PaintSceneCase{"PlayerThree", 3, {}, 5, 4}, PaintSceneCase{"PlayerFive", 5, {}, 5, 4},
        PaintSceneCase{"NegativePlayerLevel", -7, {}, 5, 3},
        PaintSceneCase{"PlayerSixWorkersOneAndThree", 6, {{"Worker1_level", 0}, {"Worker3_level", 4}}, 5, 7},
        PaintSceneCase{"FewerJobsThanTheScore", 6, {{"Worker1_level", 0}, {"Worker3_level", 4}}, 3, 5},
        PaintSceneCase{"UnhiredWorkerCountsNothing", 0, {{"Worker1_level", -1}, {"Worker2_level", 0}}, 5, 4},
        PaintSceneCase{"FullCrewIsCappedAtTheLastJob",
                       50,
                       {{"Worker1_level", 2}, {"Worker2_level", 9}, {"Worker3_level", 0}},
                       5,
                       7}),
    [](const ::testing::TestParamInfo<PaintSceneCase>& param) { return std::string(param.param.name); });

TEST(LevelManager, LoadBaseSendsTheBaseAnalytics) {
    TestEngine t(FlowContent());
    LevelManager& levels = Launch(t);
    ASSERT_EQ(t->scenes().activeSceneIndex(), 2);
    levels.LoadBase();
    t.Frame();
    EXPECT_EQ(t->scenes().activeSceneIndex(), 1);
    EXPECT_EQ(AnalyticsLevels(t), std::vector<std::string>{"0"});
}

TEST(LevelManager, EachCompletedLevelCountsUpAndDrawsADifferentRepeatLevelInRange) {
    TestEngine t(FlowContent());
    platform::Random::Seed(11);
    LevelManager& levels = Launch(t);
    int previous = levels.fakeLevel;
    for (int win = 1; win <= 300; ++win) {
        levels.LevelCompleted();
        ASSERT_EQ(levels.currentLevel, 1 + win);
        ASSERT_EQ(t->store().GetInt("level", 0), 1 + win);
        ASSERT_GE(levels.fakeLevel, kIntro + 1);
        ASSERT_LE(levels.fakeLevel, kIntro + kLooping);
        ASSERT_NE(levels.fakeLevel, previous) << "win " << win;
        ASSERT_EQ(t->store().GetInt("fakel", 0), levels.fakeLevel);
        previous = levels.fakeLevel;
    }
}

TEST(LevelManager, TheFirstRepeatLevelMayBeAnyLoopingLevel) {
    TestEngine t(FlowContent());
    platform::Random::Seed(5);
    LevelManager& levels = Launch(t);
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        levels.fakeLevel = -1;  // as stored before the first win
        levels.LevelCompleted();
        drawn.insert(levels.fakeLevel);
    }
    EXPECT_EQ(drawn, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST(LevelManager, ASingleLoopingLevelIsTheRepeatLevelEveryTime) {
    TestEngine t(FlowContent());
    LevelManager& levels = Launch(t, 1);
    for (int win = 0; win < 3; ++win) {
        levels.LevelCompleted();  // must not wait for a different level that cannot exist
        EXPECT_EQ(levels.fakeLevel, kIntro + 1);
    }
}

// The template path: the level number is the build index until the levels run out, then the
// repeat level.
struct LevelPathCase {
    const char* name;
    int storedLevel;
    std::optional<int> storedRepeat;
    std::optional<int> hackAmount;  // none: LevelUp
    int level;
    int scene;  // -1: any looping level
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const LevelPathCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelPath : public ::testing::TestWithParam<LevelPathCase> {};

TEST_P(LevelPath, LoadsTheLevelNumberOrTheRepeatLevel) {
    const LevelPathCase& c = GetParam();
    TestEngine t(FlowContent());
    t->store().SetInt("level", c.storedLevel);
    if (c.storedRepeat)
        t->store().SetInt("fakel", *c.storedRepeat);
    LevelManager& levels = Launch(t);
    if (c.hackAmount) {
        levels.HackChangeLevel(*c.hackAmount);
    } else {
        levels.LevelUp();
    }
    t.Frame();
    EXPECT_EQ(levels.currentLevel, c.level);
    EXPECT_EQ(t->store().GetInt("level", 0), c.level);
    if (c.scene >= 0) {
        EXPECT_EQ(t->scenes().activeSceneIndex(), c.scene);
    } else {
        EXPECT_GE(t->scenes().activeSceneIndex(), kIntro + 1);
        EXPECT_LE(t->scenes().activeSceneIndex(), kIntro + kLooping);
        EXPECT_EQ(t->store().GetInt("fakel", 0), t->scenes().activeSceneIndex());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPath,
    ::testing::Values(LevelPathCase{"HackNeverGoesBelowLevelOne", 3, std::nullopt, -10, 1, 1},
                      LevelPathCase{"HackDownToOne", 3, std::nullopt, -2, 1, 1},
                      LevelPathCase{"HackUp", 3, std::nullopt, 2, 5, 5},
                      LevelPathCase{"HackPastTheLastLevel", 3, 4, 5, 8, 4},
                      LevelPathCase{"LevelUpWithinTheLevels", 7, std::nullopt, std::nullopt, 7, 7},
                      LevelPathCase{"LevelUpPastTheLastLevel", 8, 6, std::nullopt, 8, 6},
                      LevelPathCase{"PastTheLastLevelBeforeAnyRepeatLevel", 12, std::nullopt, std::nullopt,
                                    12, -1}),
    [](const ::testing::TestParamInfo<LevelPathCase>& param) { return std::string(param.param.name); });

TEST(LevelManager, ALaterCopyRemovesItselfAndTheFirstKeepsActing) {
    TestEngine t(FlowContent());
    LevelManager& first = Launch(t);
    const int loads = t->scenes().loadsDone();
    const platform::Handle<LevelManager> copy = &MakeLevels(t.world(), kIntro, kLooping);
    t.Frames(3);
    EXPECT_FALSE(copy);
    EXPECT_EQ(LevelManager::Instance.get(), &first);
    EXPECT_EQ(t->scenes().loadsDone(), loads);  // the copy never chose a start-up scene

    first.LoadPaintScene();
    t.Frame();
    EXPECT_EQ(LevelManager::Instance.get(), &first);  // it survives the loads it asks for
}

}  // namespace

// The game manager of a level, built in code: its state machine, the win and fail effects, the
// money awards' coin stream and the runner progress.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/VibrationHandler.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "tests/flow/FlowTestSupport.h"

using flow_test::EventCounts;
using flow_test::FlowContent;
using game::GameManager;
using game::GameState;
using game::ProgressType;
using platform::HapticPreset;
using platform::SceneObject;
using testing_support::TestEngine;
using Presets = std::vector<HapticPreset>;

namespace {

// Fixture for managers built in code. Each test has its own engine with no scene loaded, so a
// manager here gets no scene-loaded notification and whatever it reads when it becomes active must
// be put in place before Make.
class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest() { t.world().CreateObject("Services").AddComponent<game::VibrationHandler>(); }

    // A game manager whose fields `setUp` chooses; it starts with the next frame.
    GameManager& Make(const std::function<void(GameManager&)>& setUp = {}) {
        // The order matters: the fields are chosen before the frame in which the manager starts
        // and reads them. Setting startAutomatically or the runner's two ends after Make returns
        // would come too late for that start. The world owns the manager; the reference is good
        // only while its object lives.
        auto* manager = t.world().CreateObject("Game").AddComponent<GameManager>();
        if (setUp)
            setUp(*manager);
        t.Frame();
        return *manager;
    }

    SceneObject& At(const std::string& name, glm::vec3 position) {
        SceneObject& object = t.world().CreateObject(name);
        object.SetPosition(position);
        return object;
    }

    platform::Camera& MainCamera(glm::vec3 position) {
        SceneObject& object = At("Main Camera", position);
        object.SetTag("MainCamera");
        return *object.AddComponent<platform::Camera>();
    }

    // Loads a content template into the test's world. The failure message calls errors.front(),
    // which is fine on success because the streamed text is evaluated only when the expectation
    // fails, that is, when there is at least one error.
    platform::TemplateRef Template(const std::string& name) {
        std::vector<platform::ContentError> errors;
        platform::TemplateRef loaded = t->content().LoadTemplate(name, t.world(), errors);
        EXPECT_TRUE(errors.empty()) << errors.front().ToString();
        return loaded;
    }

    // Finds objects by exact name and keeps the order of the world's object list, so callers can
    // compare whole vectors. Thrown confetti is found this way, since its objects carry the name
    // of their template.
    std::vector<glm::vec3> PositionsOf(const std::string& name) {
        std::vector<glm::vec3> found;
        for (const auto& object : t.world().objects()) {
            if (object->name() == name)
                found.push_back(object->position());
        }
        return found;
    }

    const Presets& Played() { return t->haptics().Played(); }

    // Declared last, yet ready when the constructor body above uses it: members are initialised
    // before that body runs.
    TestEngine t{FlowContent()};
};

TEST_F(GameManagerTest, FirstActiveIsReadyWithASelectionAndReadsTheStoredCurrency) {
    // Stored before the manager exists, because the total is read when it first becomes active.
    t->store().SetInt("Currency", 42);
    EventCounts events;
    GameManager& manager = Make();
    EXPECT_EQ(GameManager::instance.get(), &manager);
    EXPECT_EQ(manager.gameState, GameState::READY);
    EXPECT_EQ(Played(), Presets{HapticPreset::Selection});
    EXPECT_EQ(events.total(), 0);  // entering READY when first active fires nothing
    EXPECT_EQ(manager.currencyTotal, 42);
    EXPECT_EQ(manager.currencyInLevel, 0);
    EXPECT_EQ(manager.currencyMultiplier, 1);
}

TEST_F(GameManagerTest, StartAutomaticallyIsInGameBeforeTheFirstFrameEnds) {
    EventCounts events;
    GameManager& manager = Make([](GameManager& m) { m.startAutomatically = true; });
    EXPECT_EQ(manager.gameState, GameState::INGAME);
    EXPECT_EQ(events.start, 1);
    // Both presets come from the single frame that Make runs: the selection of becoming ready,
    // then the impact of the start.
    EXPECT_EQ(Played(), (Presets{HapticPreset::Selection, HapticPreset::MediumImpact}));
}

TEST_F(GameManagerTest, TheNewestGameManagerTakesTheSlot) {
    // The first manager is still alive when the second one starts, so the slot is really taken
    // over and not just refilled.
    Make();
    GameManager& newer = Make();
    EXPECT_EQ(GameManager::instance.get(), &newer);
}

// Every transition from every state: only READY -> INGAME -> WIN or FAIL happen, each once.
enum class Op { Start, Win, Fail };

struct TransitionCase {
    const char* name;
    // Operations that bring a new manager, which begins READY, to the state under test. Their
    // events and haptics are not counted.
    std::vector<Op> before;
    Op op;
    // State after the operation. For a refused transition it is the state the manager was already
    // in.
    GameState expected;
    int events;        // fired by `op`
    Presets haptics;   // played by `op`
    int levelsGained;  // by `op`
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const TransitionCase& c, std::ostream* os) {
    *os << c.name;
}

class GameManagerTransitions : public GameManagerTest,
                               public ::testing::WithParamInterface<TransitionCase> {};

// Brings the manager to the wanted state, resets what is being counted, runs one more operation
// and checks everything it may touch: state, events, haptics, level count and the finished flag.
TEST_P(GameManagerTransitions, OnlyTheGuardedTransitionsHappen) {
    const TransitionCase& c = GetParam();
    game::LevelManager& levels = flow_test::MakeLevels(t.world(), 2, 5, /*start=*/false);
    GameManager& manager = Make();
    auto run = [&](Op op) {
        switch (op) {
            case Op::Start:
                manager.LevelInGame();
                break;
            case Op::Win:
                manager.Win();
                break;
            case Op::Fail:
                manager.Fail();
                break;
        }
    };
    for (Op op : c.before)
        run(op);
    const int levelBefore = levels.currentLevel;
    // Cleared and subscribed only after the preparation. In SecondWin, for instance, the first win
    // has already played Success and fired OnWin, and the second must add nothing to either.
    t->haptics().ClearPlayed();
    EventCounts events;

    run(c.op);

    EXPECT_EQ(manager.gameState, c.expected);
    // The total covers all four events, so a stray event of another kind fails the case too. It
    // does not tell which one fired; the state and the preset do that.
    EXPECT_EQ(events.total(), c.events);
    EXPECT_EQ(Played(), c.haptics);
    EXPECT_EQ(levels.currentLevel - levelBefore, c.levelsGained);
    EXPECT_EQ(manager.isGameFinished, c.expected == GameState::WIN || c.expected == GameState::FAIL);
}

// Each row reads: name, preparation, operation, resulting state, events, haptics, levels gained.
// WinInGame starts the level first, then wins: the state becomes WIN, one event fires, Success
// plays and the level count rises by 1. WinWhileReady skips the start, so the same call changes
// nothing. The names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    AllStates, GameManagerTransitions,
    ::testing::Values(
        TransitionCase{
            "StartWhileReady", {}, Op::Start, GameState::INGAME, 1, {HapticPreset::MediumImpact}, 0},
        TransitionCase{"WinWhileReady", {}, Op::Win, GameState::READY, 0, {}, 0},
        TransitionCase{"FailWhileReady", {}, Op::Fail, GameState::READY, 0, {}, 0},
        TransitionCase{"StartTwice", {Op::Start}, Op::Start, GameState::INGAME, 0, {}, 0},
        TransitionCase{"WinInGame", {Op::Start}, Op::Win, GameState::WIN, 1, {HapticPreset::Success}, 1},
        TransitionCase{"FailInGame", {Op::Start}, Op::Fail, GameState::FAIL, 1, {HapticPreset::Failure}, 0},
        TransitionCase{"SecondWin", {Op::Start, Op::Win}, Op::Win, GameState::WIN, 0, {}, 0},
        TransitionCase{"FailAfterWin", {Op::Start, Op::Win}, Op::Fail, GameState::WIN, 0, {}, 0},
        TransitionCase{"StartAfterWin", {Op::Start, Op::Win}, Op::Start, GameState::WIN, 0, {}, 0},
        TransitionCase{"WinAfterFail", {Op::Start, Op::Fail}, Op::Win, GameState::FAIL, 0, {}, 0},
        TransitionCase{"StartAfterFail", {Op::Start, Op::Fail}, Op::Start, GameState::FAIL, 0, {}, 0}),
    [](const ::testing::TestParamInfo<TransitionCase>& param) { return std::string(param.param.name); });

TEST_F(GameManagerTest, LevelReadyReturnsToReadyFromAnyStateAndFiresOnReady) {
    GameManager& manager = Make();
    manager.LevelInGame();
    manager.Win();
    EventCounts events;
    // Unlike start, win and fail, this call is not refused in a finished level: it is made from
    // WIN here. The counters are subscribed after the win, so the one OnReady is its own.
    manager.LevelReady();
    EXPECT_EQ(manager.gameState, GameState::READY);
    EXPECT_EQ(events.ready, 1);
}

TEST_F(GameManagerTest, WinHidesTheJoystickThrowsConfettiAndStoresTheCurrencyTotal) {
    t->store().SetInt("Currency", 7);
    SceneObject& joystick = t.world().CreateObject("Joystick");
    SceneObject& left = At("Left", {1, 0, 2});
    SceneObject& right = At("Right", {-3, 1, 0});
    SceneObject& overhead = At("Overhead", {0, 5, 0});
    GameManager& manager = Make([&](GameManager& m) {
        m.JoystickCanvas = &joystick;
        m.confetti = Template("Confetti");
        m.confettiPointList = {&left, &right};
        m.cameraConfetti = Template("CameraConfetti");
        m.cameraConfettiPoint = &overhead;
    });
    manager.LevelInGame();
    t->store().SetInt("Currency", 99);  // the total read at the start is what a win writes

    manager.Win();

    EXPECT_FALSE(joystick.activeSelf());
    // One burst for each point, at the point's position and in the order of the list.
    EXPECT_EQ(PositionsOf("Confetti"), (std::vector<glm::vec3>{{1, 0, 2}, {-3, 1, 0}}));
    EXPECT_EQ(PositionsOf("CameraConfetti"), (std::vector<glm::vec3>{{0, 5, 0}}));
    // The default of -1 would show a missing key, and 99 would show that the win had left the
    // store alone or read it again.
    EXPECT_EQ(t->store().GetInt("Currency", -1), 7);
}

TEST_F(GameManagerTest, AWinWithoutConfettiPointsThrowsOnlyTheCameraConfetti) {
    SceneObject& overhead = At("Overhead", {0, 5, 0});
    // The confetti template is set and only the points are missing, so it is the empty list that
    // keeps the bursts away.
    GameManager& manager = Make([&](GameManager& m) {
        m.confetti = Template("Confetti");
        m.cameraConfetti = Template("CameraConfetti");
        m.cameraConfettiPoint = &overhead;
    });
    manager.LevelInGame();
    manager.Win();
    EXPECT_TRUE(PositionsOf("Confetti").empty());
    EXPECT_EQ(PositionsOf("CameraConfetti").size(), 1u);
}

// Without a camera confetti point the main camera stands in, or its first child if it has one.
class CameraConfettiFallback : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraConfettiFallback, UsesTheMainCameraOrItsFirstChild) {
    const bool withChild = GetParam();
    platform::Camera& camera = MainCamera({0, 10, -10});
    if (withChild) {
        // The camera is not rotated, so this child stands at z -10 + 2 = -8 in the world. The
        // second child would give -6, which tells the first child from any other.
        SceneObject& child = t.world().CreateObject("Burst", &camera.object());
        child.SetLocalPosition({0, 0, 2});
        t.world().CreateObject("Second", &camera.object()).SetLocalPosition({0, 0, 4});
    }
    // Capturing begins before Make, because the warning is written while the manager starts,
    // before the level is won.
    platform::LogCapture log;
    GameManager& manager = Make([&](GameManager& m) {
        m.debugMode = true;
        m.cameraConfetti = Template("CameraConfetti");
    });
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning, "No confetti transform is set. Using main camera instead"));
    manager.LevelInGame();
    manager.Win();
    const glm::vec3 expected = withChild ? glm::vec3(0, 10, -8) : glm::vec3(0, 10, -10);
    EXPECT_EQ(PositionsOf("CameraConfetti"), std::vector<glm::vec3>{expected});
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutChild, CameraConfettiFallback, ::testing::Bool());

// The counterpart of the win: the joystick stays shown and no level is gained. The store began
// empty, so testing for the keys proves that nothing was written, not even an unchanged value.
TEST_F(GameManagerTest, AFailKeepsThePlayerMovingAndLeavesStoreAndLevelsAlone) {
    game::LevelManager& levels = flow_test::MakeLevels(t.world(), 2, 5, /*start=*/false);
    SceneObject& joystick = t.world().CreateObject("Joystick");
    GameManager& manager = Make([&](GameManager& m) { m.JoystickCanvas = &joystick; });
    manager.LevelInGame();
    manager.Fail();
    EXPECT_TRUE(joystick.activeSelf());
    EXPECT_FALSE(t->store().HasKey("Currency"));
    EXPECT_FALSE(t->store().HasKey("level"));
    EXPECT_EQ(levels.currentLevel, 0);
}

TEST_F(GameManagerTest, PlayerMovementShowsAndHidesTheJoystick) {
    SceneObject& joystick = t.world().CreateObject("Joystick");
    GameManager& manager = Make([&](GameManager& m) { m.JoystickCanvas = &joystick; });
    manager.PlayerMovement(false);
    EXPECT_FALSE(joystick.activeSelf());
    manager.PlayerMovement(true);
    EXPECT_TRUE(joystick.activeSelf());
}

// The diagnostic lines appear exactly when debugMode is on.
class GameManagerDebugLines : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GameManagerDebugLines, AreWrittenOnlyInDebugMode) {
    const bool debug = GetParam();
    platform::LogCapture log;
    GameManager& won = Make([&](GameManager& m) { m.debugMode = debug; });
    // Called by hand, since no scene is loaded here whose notification would announce the level as
    // ready.
    won.LevelReady();
    won.LevelInGame();
    won.Win();
    // Completed and failed need a manager each, because a level that is won can no longer fail.
    // The capture spans both.
    GameManager& failed = Make([&](GameManager& m) { m.debugMode = debug; });
    failed.LevelInGame();
    failed.Fail();
    for (const char* line : {"[GAME MANAGER] Level Ready", "[GAME MANAGER] Level Started",
                             "[GAME MANAGER] Level Completed", "[GAME MANAGER] Level Fail"}) {
        // Compared with the flag itself, so the same check demands the line with debugMode on and
        // its absence with it off.
        EXPECT_EQ(log.Contains(platform::LogLevel::Info, line), debug) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, GameManagerDebugLines, ::testing::Bool());

// --- Money awards ------------------------------------------------------------------------

struct CoinCase {
    int amount;
    int icons;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << "amount " << c.amount << " icons " << c.icons;
}

class CoinIconCount : public ::testing::TestWithParam<CoinCase> {};

TEST_P(CoinIconCount, AllUpToTwentyThenOnePerFiveAtMostTwenty) {
    EXPECT_EQ(GameManager::CoinIconCount(GetParam().amount), GetParam().icons);
}

// Up to 20 the count equals the amount. From 21 on it is the amount divided by 5, rounded down: 21
// and 24 give 4, 25 gives 5, 99 gives 19. So one more coin than 20 drops the count from 20 to 4.
// At 100 the division reaches 20, and 100000 stays there. Zero and negative amounts give no icons.
INSTANTIATE_TEST_SUITE_P(Amounts, CoinIconCount,
                         ::testing::Values(CoinCase{1, 1}, CoinCase{20, 20}, CoinCase{21, 4}, CoinCase{24, 4},
                                           CoinCase{25, 5}, CoinCase{50, 10}, CoinCase{99, 19},
                                           CoinCase{100, 20}, CoinCase{100000, 20}, CoinCase{0, 0},
                                           CoinCase{-5, 0}));

TEST_F(GameManagerTest, APlayerAwardLaunchesItsCoinsWithASelectionEvery012Seconds) {
    GameManager& manager = Make();
    // Becoming ready played a selection as well, which would be taken for a coin.
    t->haptics().ClearPlayed();
    std::vector<double> times;
    manager.AddCurrency(25, {0, 0, 0}, true);
    for (int frame = 0; frame < 120; ++frame) {  // two seconds: far longer than the stream
        // Stamps each selection not yet seen with the current time, before the next frame runs.
        // One played during a frame is therefore seen at the top of the following pass.
        while (times.size() < Played().size())
            times.push_back(t->time().Now());
        t.Frame();
    }
    // 25 coins make 25 / 5 = 5 icons, with one selection each.
    ASSERT_EQ(Played(), Presets(5, HapticPreset::Selection));
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        // An icon can launch only on a frame, so it may come up to one frame after the interval
        // has passed but never before it. At 60 frames a second that allows gaps from 0.12 to
        // about 0.137 seconds; the 1e-6 absorbs rounding.
        EXPECT_GE(gap, GameManager::kCoinIconInterval - 1e-6) << "icon " << i;
        EXPECT_LE(gap, GameManager::kCoinIconInterval + TestEngine::kFrame + 1e-6) << "icon " << i;
    }
}

struct QuietAward {
    int amount;
    bool isPlayer;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const QuietAward& c, std::ostream* os) {
    *os << "amount " << c.amount << " player " << c.isPlayer;
}

class QuietAwards : public GameManagerTest, public ::testing::WithParamInterface<QuietAward> {};

TEST_P(QuietAwards, LaunchNoCoins) {
    GameManager& manager = Make();
    t->haptics().ClearPlayed();
    manager.AddCurrency(GetParam().amount, {1, 0, 1}, GetParam().isPlayer);
    // Long enough for eight intervals of 0.12 seconds, so a stream that started late would still
    // be noticed.
    t.RunFor(1.0f);
    EXPECT_TRUE(Played().empty());
}

// The amount of 30 would launch 6 icons for the player, so in the last case only isPlayer holds
// them back.
INSTANTIATE_TEST_SUITE_P(ZeroNegativeOrNotThePlayer, QuietAwards,
                         ::testing::Values(QuietAward{0, true}, QuietAward{-30, true},
                                           QuietAward{30, false}));

TEST_F(GameManagerTest, CoinIconsStartAtTheCoinMessageThenWhereItVanished) {
    platform::Camera& camera = MainCamera({0, 10, -10});
    camera.object().SetRotation(glm::quat(glm::radians(glm::vec3(45, 0, 0))));
    GameManager& manager = Make();
    // Set by hand to a place well away from the message, so the result shows which of the two
    // points was used.
    manager.lastCoinMessagePoint = {-2, 0, 6};
    SceneObject& message = At("Coin message", {3, 1, 4});
    // The handle can outlive the message. While the message exists its position is used; once the
    // handle is empty, the last known point takes over.
    const platform::Handle<SceneObject> handle(&message);

    EXPECT_EQ(manager.CoinIconScreenPoint(handle), camera.WorldToScreenPoint({3, 1, 4}));
    t.world().Destroy(&message);
    // The frame lets the destruction take effect before the handle is used again.
    t.Frame();
    EXPECT_EQ(manager.CoinIconScreenPoint(handle), camera.WorldToScreenPoint({-2, 0, 6}));
    // Guards the checks above: if both points fell on the same spot of the screen, they could not
    // tell the two sources apart.
    EXPECT_NE(camera.WorldToScreenPoint({3, 1, 4}), camera.WorldToScreenPoint({-2, 0, 6}));

    // Without a main camera a world point cannot be projected, so the result is empty instead of
    // some default position.
    t.world().Destroy(&camera.object());
    t.Frame();
    EXPECT_EQ(manager.CoinIconScreenPoint(handle), std::nullopt);
}

// --- Runner progress ----------------------------------------------------------------------

struct ProgressCase {
    const char* name;
    glm::vec3 start;  // where the character is when the game manager becomes active
    glm::vec3 end;
    glm::vec3 now;  // where it is later
    float progress;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class RunnerProgress : public GameManagerTest, public ::testing::WithParamInterface<ProgressCase> {};

// Progress is 1 minus the present horizontal distance to the end divided by the start distance,
// kept from falling below 0. The start distance is fixed while Make runs, so the character must
// stand at its start before that call and move only after it.
TEST_P(RunnerProgress, FollowsTheHorizontalDistanceToTheEnd) {
    const ProgressCase& c = GetParam();
    SceneObject& character = At("Character", c.start);
    SceneObject& end = At("End", c.end);
    GameManager& manager = Make([&](GameManager& m) {
        m.characterTransform = &character;
        m.endPointTransform = &end;
    });
    character.SetPosition(c.now);
    const std::optional<float> progress = manager.RunnerProgress();
    ASSERT_TRUE(progress.has_value());
    EXPECT_NEAR(*progress, c.progress, 1e-5f);
}

// Halfway gives 1 - 5/10 = 0.5, and a height of 7 does not change that. Five behind the start
// gives 1 - 15/10 = -0.5, which becomes 0. In the last case the start distance is the root of 4² +
// 3² = 5 while 3 remain horizontally, so progress is 1 - 3/5 = 0.4 before the character has moved.
INSTANTIATE_TEST_SUITE_P(
    Positions, RunnerProgress,
    ::testing::Values(ProgressCase{"AtTheStart", {0, 0, 0}, {0, 0, 10}, {0, 0, 0}, 0.0f},
                      ProgressCase{"AtTheEnd", {0, 0, 0}, {0, 0, 10}, {0, 0, 10}, 1.0f},
                      ProgressCase{"Halfway", {0, 0, 0}, {0, 0, 10}, {0, 0, 5}, 0.5f},
                      ProgressCase{"HeightIsIgnoredWhileRunning", {0, 0, 0}, {0, 0, 10}, {0, 7, 5}, 0.5f},
                      ProgressCase{"BehindTheStartClampsToZero", {0, 0, 0}, {0, 0, 10}, {0, 0, -5}, 0.0f},
                      // The start distance is 3D (5), the running distance horizontal (3).
                      ProgressCase{"StartDistanceIsMeasuredIn3D", {0, 4, 0}, {0, 0, 3}, {0, 4, 0}, 0.4f}),
    [](const ::testing::TestParamInfo<ProgressCase>& param) { return std::string(param.param.name); });

// Three managers lack one condition each. The first has both ends, 10 apart, but another progress
// type; the second has no end; the third starts on top of its end.
TEST_F(GameManagerTest, NoRunnerProgressWithoutASimpleRunnerBothEndsAndAStartDistance) {
    SceneObject& character = At("Character", {0, 0, 0});
    SceneObject& end = At("End", {0, 0, 10});
    SceneObject& onTop = At("On top", {0, 0, 0});
    GameManager& other = Make([&](GameManager& m) {
        m.progressType = ProgressType::OTHER;
        m.characterTransform = &character;
        m.endPointTransform = &end;
    });
    EXPECT_EQ(other.RunnerProgress(), std::nullopt);
    GameManager& noEnd = Make([&](GameManager& m) { m.characterTransform = &character; });
    EXPECT_EQ(noEnd.RunnerProgress(), std::nullopt);
    GameManager& noDistance = Make([&](GameManager& m) {
        m.characterTransform = &character;
        m.endPointTransform = &onTop;
    });
    // Moved away after the start, so the present distance is 3 while the start distance remains 0.
    // The result must be empty, as there is nothing to divide by.
    character.SetPosition({0, 0, 3});
    EXPECT_EQ(noDistance.RunnerProgress(), std::nullopt);
}

TEST_F(GameManagerTest, AutofindTakesThePlayerAndFinishTagsOnlyWhenAskedAndUnset) {
    SceneObject& player = At("Player", {0, 0, 0});
    player.SetTag("Player");
    SceneObject& finish = At("Finish", {0, 0, 10});
    finish.SetTag("Finish");
    SceneObject& chosenEnd = At("Chosen end", {0, 0, 4});

    // The world holds a Finish tag, yet the end chosen in the fields wins over it; only the unset
    // character is looked up.
    GameManager& found = Make([&](GameManager& m) {
        m.autofindStartAndEnd = true;
        m.endPointTransform = &chosenEnd;
    });
    EXPECT_EQ(found.characterTransform.get(), &player);
    EXPECT_EQ(found.endPointTransform.get(), &chosenEnd);

    // Both tagged objects are still in the world, so the fields stay empty because the search was
    // not asked for.
    GameManager& notAsked = Make();
    EXPECT_FALSE(notAsked.characterTransform);
    EXPECT_FALSE(notAsked.endPointTransform);
}

// Builds its engine itself instead of using the fixture, because the data folder has to be in the
// options before the engine is made.
TEST(GameManagerStore, AWinIsCommittedToTheDiskAtOnce) {
    // Declared before the engine and so destroyed after it: the folder must outlive the store that
    // keeps its file open there.
    testing_support::TempDir data;
    testing_support::TestEngineOptions options = FlowContent();
    options.dataDir = data.path();
    TestEngine t(options);
    t.world().CreateObject("Services").AddComponent<game::VibrationHandler>();
    flow_test::MakeLevels(t.world(), 2, 5, /*start=*/false);
    auto* manager = t.world().CreateObject("Game").AddComponent<GameManager>();
    t.Frame();
    manager->LevelInGame();
    t->store().SetInt("Currency", 5);  // a change the win writes over

    manager->Win();

    // No frame runs between the win and this check, so a commit at the end of the frame could not
    // make it pass.
    EXPECT_FALSE(t->store().HasPendingChanges()) << "the win waits for the end of the frame";
    // The database file alone, without its journal: the win reached it through the full sync.
    std::filesystem::copy_file(data.path() / "save.db", data.path() / "copy.db");
    // Opens the copy as a second store, leaving the engine's own file alone. No journal lies
    // beside the copy, so a value held only in the journal would be missing from it.
    auto onDisk = platform::PersistentStore::Open(data.path() / "copy.db", nullptr);
    ASSERT_NE(onDisk, nullptr);
    // Keeps the comparison below from passing on two empty stores.
    EXPECT_TRUE(t->store().HasKey("level"));
    EXPECT_EQ(onDisk->All(), t->store().All()) << "the win is not in the database file itself";
}

}  // namespace

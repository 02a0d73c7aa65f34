// The level's moments: slow motion easing in and out on real time, the desktop hotkeys in each
// game state, the finish line that wins once, and the game-state events wired in content.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/FinishLine.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStateEvents.h"
#include "game/flow/HotkeyAssistant.h"
#include "game/flow/TimescaleManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "tests/flow/FlowTestSupport.h"
#include "tests/input/TouchFeed.h"

using flow_test::EventCounts;
using flow_test::FlowContent;
using game::GameManager;
using game::GameState;
using game::TimescaleManager;
using platform::SceneObject;
using testing_support::TestEngine;

namespace {

// Shared engine and helpers for the slow-motion tests. The plain tests use it directly, and
// SlideTiming adds a frame length as a parameter.
class SlowMotion : public ::testing::Test {
protected:
    // Runs one frame before handing the manager back, so a test that needs its own scales set
    // before that frame has to build the manager itself.
    TimescaleManager& Make() {
        auto* manager = t.world().CreateObject("Time").AddComponent<TimescaleManager>();
        t.Frame();
        return *manager;
    }
    // Reads the scale from the engine's clock, not from the manager, so the tests see what game
    // time really runs at.
    float Scale() { return t->time().TimeScale(); }

    TestEngine t;
};

// Frames of real time dt each, until the scale stops changing: the scales seen after each.
std::vector<float> ScalesUntilSettled(TestEngine& t, float dt) {
    std::vector<float> seen;
    for (int i = 0; i < 100; ++i) {
        t.Frame(dt);
        seen.push_back(t->time().TimeScale());
        // Two equal neighbours count as settled, but not before three frames have been seen. The
        // list therefore ends with a repeated value, and the 100-frame cap ends the loop if the
        // scale never comes to rest.
        if (seen.size() > 2 && seen[seen.size() - 1] == seen[seen.size() - 2])
            break;
    }
    return seen;
}

struct SlideCase {
    const char* name;
    float frame;  // real seconds
};

// Joins the SlowMotion fixture with a parameter, so the timed cases share Make() and Scale() with
// the plain tests.
class SlideTiming : public SlowMotion, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTiming, SlowmoReachesTheSlowScaleWithinTheSlideOfRealTimeAndOffComesBackAsFast) {
    const float dt = GetParam().frame;
    TimescaleManager& manager = Make();
    t.Frame(dt);  // the slide's first step reads this frame's real time

    manager.SlowmoOn();
    // Taken before any frame runs: SlowmoOn itself makes the first step, so down[i] is the scale
    // after i + 1 steps.
    std::vector<float> down{Scale()};
    for (float s : ScalesUntilSettled(t, dt))
        down.push_back(s);

    // Steps of real time dt: the target is reached in the step that completes 0.05 s, and only then.
    const int steps = static_cast<int>(std::ceil(TimescaleManager::kSlidePeriod / dt - 1e-4f));
    // For the 0.05 s slide the step counts are 3 at 1/60 s, 2 at 1/30 s (1.5 rounded up), 8 at
    // 1/144 s (7.2 rounded up) and 1 at 0.2 s. The small amount subtracted keeps a rounding error
    // just above 3 from turning into 4. This check must stop the test, because down[steps - 1] is
    // read below.
    ASSERT_GE(down.size(), static_cast<std::size_t>(steps));
    // Covers the steps before the last one: each must lie strictly between the two scales and
    // below its predecessor. With a 0.2 s frame there is no such step and the loop is skipped.
    for (int i = 0; i + 1 < steps; ++i) {
        EXPECT_LT(down[i], 1.0f) << "step " << i;
        EXPECT_GT(down[i], 0.2f) << "step " << i;
        if (i > 0) {
            EXPECT_LT(down[i], down[i - 1]) << "step " << i;
        }
    }
    EXPECT_FLOAT_EQ(down[steps - 1], 0.2f);
    EXPECT_FLOAT_EQ(manager.currentTimeScale(), 0.2f);
    // Game time now runs slow: a frame of dt real seconds advances it by a fifth of that.
    t.Frame(dt);
    EXPECT_NEAR(t->time().DeltaTime(), 0.2f * dt, 1e-6f);

    // Back up on real time too, not five times slower.
    manager.SlowmoOff();
    // As on the way down, the first value is the step made inside SlowmoOff, so the same step
    // count applies.
    std::vector<float> up{Scale()};
    for (float s : ScalesUntilSettled(t, dt))
        up.push_back(s);
    EXPECT_FLOAT_EQ(up[steps - 1], 1.0f);
    // With a single step there is no earlier value, and steps - 2 would index before the start of
    // the list.
    if (steps > 1) {
        EXPECT_LT(up[steps - 2], 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SlideTiming,
                         ::testing::Values(SlideCase{"Hz60", 1.0f / 60.0f}, SlideCase{"Hz30", 1.0f / 30.0f},
                                           SlideCase{"Hz144", 1.0f / 144.0f}, SlideCase{"LongFrame", 0.2f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SlowMotion, OffHalfWayDownStartsFromTheScaleReachedAndRisesToNormal) {
    TimescaleManager& manager = Make();
    manager.SlowmoOn();
    t.Frame();
    const float reached = Scale();
    // Both bounds are needed for the test to mean anything: the slide must have begun but not yet
    // arrived when SlowmoOff is called.
    ASSERT_LT(reached, 1.0f);
    ASSERT_GT(reached, 0.2f);

    manager.SlowmoOff();
    float last = Scale();
    // A rise that started from the slow scale instead of the one reached would drop below this
    // value at once.
    EXPECT_GE(last, reached);
    for (int i = 0; i < 6; ++i) {
        t.Frame();
        EXPECT_GE(Scale(), last);
        last = Scale();
    }
    EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST_F(SlowMotion, SlowMotionComesOnlyOncePerScene) {
    TimescaleManager& manager = Make();
    manager.SlowmoOn();
    t.Frames(5);
    manager.SlowmoOff();
    t.Frames(5);
    manager.SlowmoOn();
    t.Frames(5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // The flag reads true here although the scale is back at 1, so it can't be used to tell
    // whether time is slow at the moment.
    EXPECT_TRUE(manager.slowingDown());
}

TEST_F(SlowMotion, DesignerScalesAreUsedAndAnInactiveManagerSetsTheScaleAtOnce) {
    SceneObject& object = t.world().CreateObject("Time");
    auto* manager = object.AddComponent<TimescaleManager>();
    manager->slowTimeScale = 0.5f;
    manager->normalTimescale = 0.9f;
    t.Frame();
    manager->SlowmoOn();
    t.Frames(5);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);

    object.SetActive(false);
    // No frame runs between this call and the check, so the scale has to jump straight to 0.9
    // without a slide.
    manager->SlowmoOff();
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
}

// Each key in each game state: the game manager's own guards decide.
struct HotkeyCase {
    const char* name;
    GameState from;
    std::vector<std::string> keys;  // pressed in the same frame
    GameState expected;
};

class Hotkeys : public ::testing::Test, public ::testing::WithParamInterface<HotkeyCase> {
protected:
    TestEngine t{FlowContent()};
    // Declared after the engine because it is built from it; members are created in this order and
    // destroyed in reverse.
    testing_support::TouchFeed feed{t.engine()};
};

TEST_P(Hotkeys, EachKeyActsThroughTheGameManagersGuards) {
    const HotkeyCase& c = GetParam();
    t.world().CreateObject("Keys").AddComponent<game::HotkeyAssistant>();
    auto* manager = t.world().CreateObject("Game").AddComponent<GameManager>();
    t.Frame();
    // A win or a fail is reached by way of INGAME, since the manager ignores both while READY.
    if (c.from != GameState::READY)
        manager->LevelInGame();
    if (c.from == GameState::WIN)
        manager->Win();
    if (c.from == GameState::FAIL)
        manager->Fail();
    ASSERT_EQ(manager->gameState, c.from);
    // Created after the setup's own state changes, so the total covers just what the keys cause.
    EventCounts events;

    for (const std::string& key : c.keys)
        feed.Key(key);
    t.Frames(2);

    EXPECT_EQ(manager->gameState, c.expected);
    EXPECT_EQ(events.total(), c.expected == c.from ? 0 : 1);
}

// Two cases fix the order of the keys. E and Q together end in FAIL although E is fed first, so Q
// is looked at before E. Q and R together leave the game READY: Q is refused by the guard, yet R
// is still skipped, so one key at most is acted on in a frame.
INSTANTIATE_TEST_SUITE_P(
    AllStates, Hotkeys,
    ::testing::Values(HotkeyCase{"RStartsWhenReady", GameState::READY, {"R"}, GameState::INGAME},
                      HotkeyCase{"QDoesNotFailWhenReady", GameState::READY, {"Q"}, GameState::READY},
                      HotkeyCase{"EDoesNotWinWhenReady", GameState::READY, {"E"}, GameState::READY},
                      HotkeyCase{"QFailsInGame", GameState::INGAME, {"Q"}, GameState::FAIL},
                      HotkeyCase{"EWinsInGame", GameState::INGAME, {"E"}, GameState::WIN},
                      HotkeyCase{"RDoesNothingInGame", GameState::INGAME, {"R"}, GameState::INGAME},
                      HotkeyCase{"QBeforeEInOneFrame", GameState::INGAME, {"E", "Q"}, GameState::FAIL},
                      HotkeyCase{"ROnlyWhenAlsoQ", GameState::READY, {"Q", "R"}, GameState::READY},
                      HotkeyCase{"NothingAfterAWin", GameState::WIN, {"Q"}, GameState::WIN},
                      HotkeyCase{"NothingAfterAFail", GameState::FAIL, {"E"}, GameState::FAIL},
                      HotkeyCase{"OtherKeysIgnored", GameState::INGAME, {"W", "Space"}, GameState::INGAME}),
    [](const auto& param) { return std::string(param.param.name); });

// A finish counts a win once, however many player colliders cross it at once.
class FinishLineTest : public ::testing::Test {
protected:
    // The body is kinematic, so a runner stays where SetPosition puts it and crosses the line just
    // when the test moves it.
    SceneObject& Runner(const std::string& name, glm::vec3 at, const std::string& tag = "Player") {
        SceneObject& object = t.world().CreateObject(name);
        object.SetTag(tag);
        object.SetPosition(at);
        object.AddComponent<platform::SphereCollider>()->radius = 0.4f;
        object.AddComponent<platform::RigidBody>()->isKinematic = true;
        return object;
    }

    TestEngine t{FlowContent()};
};

// Counts finishes through the overridable hook. The override doesn't call the base version, so the
// win checked below can't depend on it.
class CountedFinish : public game::FinishLine {
public:
    static constexpr std::string_view kTypeName = "CountedFinish";
    static void Describe(platform::TypeBuilder<CountedFinish>& type) { type.Inherit<game::FinishLine>(); }
    // Static because the component removes itself after the finish, and a count held in the object
    // would be gone before the check.
    static inline int finishes = 0;
    void OnFinish() override { ++finishes; }
};

TEST_F(FinishLineTest, TwoPlayersInOneStepWinOnceAndTheLineRemovesItself) {
    auto* manager = t.world().CreateObject("Game").AddComponent<GameManager>();
    SceneObject& finish = t.world().CreateObject("Finish");
    finish.SetPosition({0, 0, 10});
    auto* volume = finish.AddComponent<platform::BoxCollider>();
    volume->size = {6, 2, 1};
    volume->isTrigger = true;
    // The static count outlives a single test run, so it starts from zero here.
    CountedFinish::finishes = 0;
    finish.AddComponent<CountedFinish>();
    SceneObject& first = Runner("First", {-1, 0, 5});
    SceneObject& second = Runner("Second", {1, 0, 5});
    SceneObject& bystander = Runner("Bystander", {0, 0, 5}, "Untagged");
    t.Frame();
    manager->LevelInGame();
    EventCounts events;

    // The untagged runner goes in alone first; if it set off the line, the two players would have
    // nothing left to finish.
    bystander.SetPosition({0, 0, 10});
    t.Frames(3);
    EXPECT_EQ(manager->gameState, GameState::INGAME) << "only the player's character finishes";

    // Both are moved before the next frame, so they enter the trigger together. At x -1 and 1 with
    // radius 0.4 they don't touch each other.
    first.SetPosition({-1, 0, 10});
    second.SetPosition({1, 0, 10});
    t.Frames(3);

    EXPECT_EQ(manager->gameState, GameState::WIN);
    EXPECT_EQ(events.win, 1);
    EXPECT_EQ(CountedFinish::finishes, 1);
    // Looked up by the base type, which CountedFinish declares as its parent in Describe.
    EXPECT_EQ(finish.GetComponent<game::FinishLine>(), nullptr);
    EXPECT_FALSE(finish.IsBeingDestroyed()) << "the line's object stays";
}

}  // namespace

namespace {

// The content's hooks on the game's moments: the after-win call comes on real time, so slow
// motion started at the win cannot stretch it.
TEST(GameStateEventsTest, TheWinsCallsComeAtTheWinAndAfterItsRealTimeDelay) {
    TestEngine t{FlowContent()};
    auto* manager = t.world().CreateObject("Game").AddComponent<GameManager>();
    auto* time = t.world().CreateObject("Time").AddComponent<TimescaleManager>();
    auto* events = t.world().CreateObject("Events").AddComponent<game::GameStateEvents>();
    events->afterWinSeconds = 0.5f;
    std::vector<std::string> calls;
    events->onStart.AddListener([&] { calls.push_back("start"); });
    events->onWin.AddListener([&] {
        calls.push_back("win");
        time->SlowmoOn();
    });
    // Not expected to run; it is wired so that a stray fail would show up in the list.
    events->onFail.AddListener([&] { calls.push_back("fail"); });
    events->afterWin.AddListener([&] { calls.push_back("after"); });
    t.Frame();
    manager->LevelInGame();
    manager->Win();
    // Checked without a frame in between, so the start and win listeners must run inside
    // LevelInGame and Win themselves.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "win"}));
    // Stops just short of the 0.5 s delay, and the next 0.1 s carries it past, to 0.55 s. Counted
    // in game time at a fifth of normal speed, the delay would take about 2.5 real seconds and the
    // last call would be absent.
    t.RunFor(0.45f);
    EXPECT_EQ(calls.size(), 2u);
    t.RunFor(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "win", "after"}));
    // At normal speed the clock would have passed 0.55 s by now, so staying under 0.4 proves that
    // the slow motion was in force during the wait.
    EXPECT_LT(t->time().Now(), 0.4) << "game time ran slow meanwhile";
}

}  // namespace

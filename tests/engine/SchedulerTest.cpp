// Delayed calls by operation name and step-wise routines.

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "platform/schedule/Routine.h"
#include "tests/engine/Recorder.h"
#include "tests/support/TestEngine.h"
#include "tests/support/alloc/CountingAllocator.h"

using engine_test::Journal;
using engine_test::Recorder;
using testing_support::TestEngine;

namespace {

// Drives delayed calls and coroutines through simulated frames and checks what ran, and when.
// Delayed calls leave their trace in the journal through the recorder's Ping, while routines write
// into the waiting component itself. A routine runs to its first wait inside StartRoutine; after
// that the scheduler resumes it until it ends, is stopped or loses its component.
TestEngine MakeEngine() {
    testing_support::TestEngineOptions options;
    options.registerGameTypes = false;
    return TestEngine(options);
}

// The coroutines are members and write to this object after their waits, so the scheduler must
// drop them when the component goes: a later resume would touch freed memory.
class Waiter : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Waiter";
    std::vector<std::pair<std::string, double>> resumed;  // what, at which game time

    platform::Routine WaitSeconds(double seconds) {
        co_await platform::Seconds{seconds};
        // Unscaled time is noted although the wait is scaled, so a test can measure how far the
        // time scale stretches it.
        resumed.emplace_back("seconds", time().UnscaledNow());
    }
    platform::Routine WaitUnscaled(double seconds) {
        co_await platform::UnscaledSeconds{seconds};
        resumed.emplace_back("unscaled", time().UnscaledNow());
    }
    platform::Routine NoWait() {
        resumed.emplace_back("ran", 0.0);
        // This statement is what makes the function a coroutine, as it has no wait.
        co_return;
    }
    platform::Routine CountFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            resumed.emplace_back("frame", static_cast<double>(time().FrameCount()));
            co_await platform::NextFrame{};
        }
    }
    // A frame of its own size: the routines of other tests leave none of it behind.
    platform::Routine Hold(double seconds) {
        // The array is read again after the wait, so it must live in the coroutine frame: 40
        // doubles add 320 bytes to it.
        std::array<double, 40> kept{};
        kept.fill(seconds);
        co_await platform::Seconds{seconds};
        held += kept.back();
    }
    double held = 0.0;
    platform::Routine CountSteps(int steps) {
        for (int i = 0; i < steps; ++i) {
            co_await platform::NextPhysicsStep{};
            resumed.emplace_back("step", time().Now());
        }
    }
};

int Count(const std::string& line) {
    return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
}

}  // namespace

// Each test records into its own journal.
class DelayedCalls : public ::testing::Test {
protected:
    // The fixture outlives the test body, so an engine local to the body is torn down while this
    // journal is still active.
    engine_test::HookJournal journal_;
};

// Each test records into its own journal.
class Routines : public ::testing::Test {
protected:
    engine_test::HookJournal journal_;
};

TEST_F(DelayedCalls, RunOnceAfterTheirDelayInScaledTime) {
    TestEngine t = MakeEngine();
    auto* r = t.world().CreateObject("R").AddComponent<Recorder>();
    r->label = "R";
    Journal().clear();
    r->Invoke("Ping", 0.5f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // The two runs end at 0.45 s and 0.55 s, on either side of the due time of 0.5 s.
    t.RunFor(0.45f);
    EXPECT_EQ(Count("R:Ping"), 0);
    t.RunFor(0.1f);
    EXPECT_EQ(Count("R:Ping"), 1);
    EXPECT_FALSE(r->IsInvoking("Ping"));
    t.RunFor(1.0f);
    EXPECT_EQ(Count("R:Ping"), 1);

    t->time().SetTimeScale(0.5f);  // slow motion slows delayed calls
    r->Invoke("Ping", 0.5f);
    // At half speed 0.9 s is 0.45 s of game time, still short of 0.5 s; the next 0.2 s brings it
    // to 0.55 s.
    t.RunFor(0.9f);
    EXPECT_EQ(Count("R:Ping"), 1);
    t.RunFor(0.2f);
    EXPECT_EQ(Count("R:Ping"), 2);
}

TEST_F(DelayedCalls, RepeatAndCancelByNameOrAll) {
    TestEngine t = MakeEngine();
    auto* r = t.world().CreateObject("R").AddComponent<Recorder>();
    r->label = "R";
    Journal().clear();
    r->InvokeRepeating("Ping", 0.1f, 0.25f);
    t.RunFor(0.8f);  // at 0.1, 0.35, 0.6
    EXPECT_EQ(Count("R:Ping"), 3);
    r->CancelInvoke("Ping");
    t.RunFor(1.0f);
    EXPECT_EQ(Count("R:Ping"), 3);

    // A single and a repeating call of one name are pending together, and cancelling without a
    // name must drop both.
    r->Invoke("Ping", 0.1f);
    r->InvokeRepeating("Ping", 0.1f, 0.1f);
    r->CancelInvoke();
    t.RunFor(0.5f);
    EXPECT_EQ(Count("R:Ping"), 3);
}

TEST_F(DelayedCalls, DieWithTheirComponent) {
    TestEngine t = MakeEngine();
    auto& object = t.world().CreateObject("R");
    auto* r = object.AddComponent<Recorder>();
    r->label = "R";
    Journal().clear();
    r->Invoke("Ping", 0.1f);
    // The component goes at the end of the first frame, before the call falls due.
    t.world().Destroy(&object);
    t.RunFor(0.5f);
    EXPECT_EQ(Count("R:Ping"), 0);
}

TEST_F(Routines, WaitSecondsOfScaledTimeUnderHalfSpeed) {
    TestEngine t = MakeEngine();
    auto* w = t.world().CreateObject("W").AddComponent<Waiter>();
    t.Frame();
    t->time().SetTimeScale(0.5f);
    const double unscaledStart = t->time().UnscaledNow();
    w->StartRoutine(w->WaitSeconds(1.0));
    w->StartRoutine(w->WaitUnscaled(1.0));
    t.RunFor(3.0f);
    // Three seconds cover both waits, which end after about 1 s and 2 s, so the routine started
    // second finishes first.
    ASSERT_EQ(w->resumed.size(), 2u);
    // Each resumes in the first frame at or past its time: within one frame of it.
    EXPECT_EQ(w->resumed[0].first, "unscaled");
    EXPECT_NEAR(w->resumed[0].second - unscaledStart, 1.0, 1.01 / 60.0);
    EXPECT_EQ(w->resumed[1].first, "seconds");
    EXPECT_NEAR(w->resumed[1].second - unscaledStart, 2.0, 1.01 / 60.0)
        << "1 s of game time takes 2 s at half speed";
}

TEST_F(Routines, NextFrameAndNextPhysicsStep) {
    TestEngine t = MakeEngine();
    auto* w = t.world().CreateObject("W").AddComponent<Waiter>();
    t.Frame();
    const long long startFrame = t->time().FrameCount();
    w->StartRoutine(w->CountFrames(3));  // runs to its first wait at once
    ASSERT_EQ(w->resumed.size(), 1u);
    // The first two frames add an entry each to the one made at the start; the third resume leaves
    // the loop and ends the routine.
    t.Frames(3);
    ASSERT_EQ(w->resumed.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(w->resumed[i].second, static_cast<double>(startFrame + i));
    EXPECT_EQ(t->world().scheduler().RoutineCount(), 0u);

    w->StartRoutine(w->NoWait());  // a routine that never waits runs to its end at once
    EXPECT_EQ(w->resumed.back().first, "ran");
    EXPECT_EQ(t->world().scheduler().RoutineCount(), 0u);

    w->resumed.clear();
    w->StartRoutine(w->CountSteps(2));
    // Both waits end within this frame, so a routine can be resumed more than once per frame.
    t.Frame(0.05f);  // two physics steps in one frame
    EXPECT_EQ(w->resumed.size(), 2u);
}

TEST_F(Routines, StopAllAndDieWithTheirComponentOrObjectActivity) {
    TestEngine t = MakeEngine();
    auto& object = t.world().CreateObject("W");
    auto* w = object.AddComponent<Waiter>();
    t.Frame();
    w->StartRoutine(w->WaitSeconds(0.1));
    w->StopAllRoutines();
    t.RunFor(0.5f);
    EXPECT_TRUE(w->resumed.empty());

    w->StartRoutine(w->WaitSeconds(0.1));
    // Off and on again with no frame between is enough: reactivation does not bring the routine
    // back.
    object.SetActive(false);
    object.SetActive(true);
    t.RunFor(0.5f);
    EXPECT_TRUE(w->resumed.empty()) << "deactivating the object ends its routines";

    w->StartRoutine(w->WaitSeconds(0.1));
    t.world().Destroy(&object);
    t.RunFor(0.5f);
    // The scheduler is asked instead of the component, which no longer exists here.
    EXPECT_EQ(t->world().scheduler().RoutineCount(), 0u);
}

// Frames kept ready after a load serve more routines of one size at once than ever ran.
TEST_F(Routines, ReservedFramesServeMoreRoutinesAtOnceThanEverRan) {
    TestEngine t = MakeEngine();
    auto* w = t.world().CreateObject("W").AddComponent<Waiter>();
    t.Frame();
    platform::ReserveRoutineFrames(8);
    // Read after the reservation, which may itself allocate. Each Hold then stops at its wait, so
    // eight frames are alive together.
    const std::uint64_t before = testing_support::AllocationCount();
    for (int i = 0; i < 8; ++i)
        w->StartRoutine(w->Hold(0.1));
    EXPECT_EQ(testing_support::AllocationCount() - before, 0u);
    t.RunFor(0.2f);
    // Eight routines each give back their 0.1, so no frame overwrote another's array. The
    // comparison allows for the rounding of the sum.
    EXPECT_DOUBLE_EQ(w->held, 0.8);
}

/*
 * Runs tweens inside a test engine, one fixed frame at a time, and checks the values, callbacks
 * and handles they leave behind. A fixture owns the engine and makes the objects; tables of cases
 * feed the parameterised tests for tween kinds, time scale and loops. Frames are mostly 1/16 s, so
 * the elapsed time is known exactly and many results can be compared for equality. The last test
 * steps the tween system directly, without the engine's frame, to count its allocations.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Time.h"
#include "tests/support/TestEngine.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace glm {
// Readable values in failure messages.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << to_string(v);
}
inline void PrintTo(const vec4& v, std::ostream* os) {
    *os << to_string(v);
}
}  // namespace glm

namespace platform {
namespace {

using testing_support::TestEngine;

// Binary fractions of a second, so sums of frames are exact.
constexpr float kDt = 1.0f / 16.0f;

// Widens a position or scale to four components, so that every kind of tween can be read and
// compared through one type.
glm::vec4 AsVec4(const glm::vec3& v) {
    return {v, 0.0f};
}
// The component order is free as long as both sides of a comparison use it.
glm::vec4 AsVec4(const glm::quat& q) {
    return {q.w, q.x, q.y, q.z};
}

class TweenTest : public ::testing::Test {
protected:
    // The arrow goes through TestEngine's operator-> to the engine itself.
    Tweens& tweens() { return t->tweens(); }
    SceneObject& Make(const glm::vec3& position = glm::vec3(0.0f)) {
        SceneObject& object = t.world().CreateObject("x");
        object.SetPosition(position);
        return object;
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own engine and no
    // tweens left from another.
    TestEngine t;
};

// --- Each kind: halfway follows the ease, the end is exactly the target ------------------

struct KindCase {
    std::string name;
    // Used twice: it is set on the tween, and it is evaluated by the test to work out the expected
    // halfway value.
    Ease ease;
    // Sets the object up, starts a 1 s tween and returns it.
    std::function<TweenHandle(Tweens&, SceneObject&, float& field)> start;
    // The tweened value as the test reads it.
    std::function<glm::vec4(const SceneObject&, float field)> read;
    // Must match what the start function sets on the object or the field, since it is checked
    // before the first frame and is the base of the halfway value.
    glm::vec4 startValue;  // before the tween
    glm::vec4 endValue;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

glm::vec4 ReadPosition(const SceneObject& o, float) {
    return AsVec4(o.position());
}
glm::vec4 ReadLocalPosition(const SceneObject& o, float) {
    return AsVec4(o.localPosition());
}
glm::vec4 ReadScale(const SceneObject& o, float) {
    return AsVec4(o.localScale());
}
// The object is ignored: float tweens write to a variable of the test, which is passed in by value
// when read.
glm::vec4 ReadField(const SceneObject&, float field) {
    return {field, 0.0f, 0.0f, 0.0f};
}

// A starting rotation other than identity, so that turning about the object's own axis and about
// the parent's axis give different results.
const glm::quat kTilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f));

// Each row holds a name, an ease, how to start the tween, how to read it, and its values before
// and after. Rows that tween a single axis repeat the start values for the other two, so a stray
// write to those axes fails.
std::vector<KindCase> KindCases() {
    // Awkward values: a + (b - a) * 1 differs from b for most of these pairs in float.
    const glm::vec3 start(1.1f, 0.7f, -2.3f);
    return {
        {"MoveTo",
         Ease::Linear,
         [=](Tweens& tw, SceneObject& o, float&) {
             o.SetPosition(start);
             return tw.MoveTo(o, {3.7f, 0.1f, 0.1f}, 1.0f);
         },
         ReadPosition,
         AsVec4(start),
         {3.7f, 0.1f, 0.1f, 0.0f}},
        {"MoveToOutBack",
         Ease::OutBack,
         [=](Tweens& tw, SceneObject& o, float&) {
             o.SetPosition(start);
             return tw.MoveTo(o, {3.7f, 0.1f, 0.1f}, 1.0f);
         },
         ReadPosition,
         AsVec4(start),
         {3.7f, 0.1f, 0.1f, 0.0f}},
        {"LocalMoveToUnderAParent",
         Ease::InQuad,
         [=](Tweens& tw, SceneObject& o, float&) {
             // The parent stands at x = 10, so local and world positions differ by 10 and a tween
             // that mixed them up would miss its target.
             SceneObject& parent = o.world().CreateObject("parent");
             parent.SetPosition({10.0f, 0.0f, 0.0f});
             o.SetParent(&parent, false);
             o.SetLocalPosition(start);
             return tw.LocalMoveTo(o, {-0.35f, 0.1f, 0.1f}, 1.0f);
         },
         ReadLocalPosition,
         AsVec4(start),
         {-0.35f, 0.1f, 0.1f, 0.0f}},
        {"ScaleTo",
         Ease::OutQuad,
         [=](Tweens& tw, SceneObject& o, float&) {
             o.SetLocalScale(start);
             return tw.ScaleTo(o, {0.1f, 3.7f, 0.1f}, 1.0f);
         },
         ReadScale,
         AsVec4(start),
         {0.1f, 3.7f, 0.1f, 0.0f}},
        {"MoveYKeepsXAndZ",
         Ease::Linear,
         [=](Tweens& tw, SceneObject& o, float&) {
             // Only y has a new target; x = 1.1 and z = -2.3 must come through unchanged.
             o.SetPosition(start);
             return tw.MoveY(o, 0.1f, 1.0f);
         },
         ReadPosition,
         AsVec4(start),
         {1.1f, 0.1f, -2.3f, 0.0f}},
        {"LocalMoveX",
         Ease::InOutCubic,
         [=](Tweens& tw, SceneObject& o, float&) {
             o.SetLocalPosition(start);
             return tw.LocalMoveX(o, -2.3f, 1.0f);
         },
         ReadLocalPosition,
         AsVec4(start),
         {-2.3f, 0.7f, -2.3f, 0.0f}},
        {"ScaleZ",
         Ease::Linear,
         [=](Tweens& tw, SceneObject& o, float&) {
             o.SetLocalScale(start);
             return tw.ScaleZ(o, 0.1f, 1.0f);
         },
         ReadScale,
         AsVec4(start),
         {1.1f, 0.7f, 0.1f, 0.0f}},
        {"FloatTo",
         Ease::Linear,
         [](Tweens& tw, SceneObject& o, float& field) {
             // The getter and setter hold a reference to the test's local variable, which has to
             // outlive the frames that run the tween.
             field = 1.1f;
             return tw.FloatTo(
                 o, [&field] { return field; }, [&field](float v) { field = v; }, 3.7f, 1.0f);
         },
         ReadField,
         {1.1f, 0.0f, 0.0f, 0.0f},
         {3.7f, 0.0f, 0.0f, 0.0f}},
        {"FadeTo",
         Ease::Linear,
         [](Tweens& tw, SceneObject& o, float& field) {
             field = 0.7f;
             return tw.FadeTo(
                 o, [&field] { return field; }, [&field](float v) { field = v; }, 0.1f, 1.0f);
         },
         ReadField,
         {0.7f, 0.0f, 0.0f, 0.0f},
         {0.1f, 0.0f, 0.0f, 0.0f}},
    };
}

// Adds the case table to the shared fixture, so each row runs as its own test with its own engine.
class TweenKindTest : public TweenTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKindTest, HalfwayFollowsTheEaseAndTheEndIsExactlyTheTarget) {
    const KindCase& c = GetParam();
    SceneObject& object = Make();
    float field = 0.0f;
    TweenHandle handle = c.start(tweens(), object, field);
    handle.SetEase(c.ease);
    EXPECT_EQ(c.read(object, field), c.startValue) << "nothing moves before the first frame";

    // Eight frames of 1/16 s make exactly 0.5 s, half of the 1 s tween.
    t.Frames(8, kDt);  // 0.5 s
    // For the linear MoveTo row, x is expected at 1.1 + (3.7 - 1.1) * 0.5 = 2.4. With an ease that
    // overshoots, the factor may be above 1.
    const glm::vec4 expected = c.startValue + (c.endValue - c.startValue) * Evaluate(c.ease, 0.5f);
    const glm::vec4 half = c.read(object, field);
    // The halfway point is computed in floats on both sides, so it gets a small tolerance; the end
    // below gets none.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(half[i], expected[i], 1e-5f) << "component " << i;

    // 0.3 s frames pass the end by 0.1 s: the value must land on the target, not beyond it.
    t.Frames(2, 0.3f);
    // Exact equality, since the start values are chosen so that interpolating with a factor of 1
    // can miss the target by a rounding error. The tween must write the target itself.
    EXPECT_EQ(c.read(object, field), c.endValue);
    EXPECT_FALSE(handle.IsActive());
    // More frames after the end must neither move the value nor start the tween again.
    t.Frames(3, 0.3f);
    EXPECT_EQ(c.read(object, field), c.endValue);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, TweenKindTest, ::testing::ValuesIn(KindCases()),
                         [](const auto& test) { return test.param.name; });

TEST_F(TweenTest, RotateLocalTurnsAboutTheObjectsOwnAxisByTheAngle) {
    SceneObject& object = Make();
    object.SetLocalRotation(kTilt);
    // The axis has length 2, yet the expected turns below use a unit axis: its length must not
    // affect the angle.
    tweens().RotateLocal(object, {0.0f, 2.0f, 0.0f}, 90.0f, 1.0f);
    const glm::vec3 y(0.0f, 1.0f, 0.0f);
    // Compares the squared distance of the components, so 1e-10 means about 1e-5 apart. A
    // quaternion and its negation are the same rotation but would count as different here.
    auto near = [](const glm::quat& a, const glm::quat& b) {
        const glm::vec4 d = AsVec4(a) - AsVec4(b);
        return glm::dot(d, d) < 1e-10f;
    };
    t.Frames(8, kDt);
    // Multiplying on the right applies the turn in the object's tilted frame. Half the time gives
    // half the angle, 45 of 90 degrees.
    EXPECT_TRUE(near(object.localRotation(), kTilt * glm::angleAxis(glm::radians(45.0f), y)));
    t.Frames(2, 0.3f);
    // 0.5 s plus two frames of 0.3 s is 1.1 s, past the end, and the turn must stop at 90 degrees.
    EXPECT_TRUE(near(object.localRotation(), kTilt * glm::angleAxis(glm::radians(90.0f), y)));
}

TEST_F(TweenTest, TweensOnDifferentAxesOfOneObjectCombine) {
    SceneObject& object = Make({1.0f, 1.0f, 1.0f});
    tweens().MoveX(object, 4.0f, 1.0f);
    // Ends after 8 of the 16 frames, while the x tween runs on. Its z must survive those later
    // frames, so an axis tween may write only its own axis.
    tweens().MoveZ(object, -4.0f, 0.5f);
    t.Frames(16, kDt);
    EXPECT_EQ(object.position(), glm::vec3(4.0f, 1.0f, -4.0f));
}

TEST_F(TweenTest, FadeStaysBetweenZeroAndOneWhenTheEaseOvershoots) {
    SceneObject& object = Make();
    // Two values run the same path from 1 to 0 with the same ease, one as a fade and one as a
    // plain float, so the clamp is the only difference between them.
    float alpha = 1.0f;
    float plain = 1.0f;
    float lowestAlpha = 1.0f;
    float lowestPlain = 1.0f;
    tweens()
        .FadeTo(
            object, [&] { return alpha; },
            [&](float v) {
                alpha = v;
                // Keeps the lowest value ever written, because the overshoot is over by the time
                // the tween ends.
                lowestAlpha = std::min(lowestAlpha, v);
            },
            0.0f, 1.0f)
        .SetEase(Ease::OutBack);
    tweens()
        .FloatTo(
            object, [&] { return plain; },
            [&](float v) {
                plain = v;
                lowestPlain = std::min(lowestPlain, v);
            },
            0.0f, 1.0f)
        .SetEase(Ease::OutBack);
    // Sixteen frames fill the 1 s duration and one more goes past it.
    t.Frames(17, kDt);
    // OutBack peaks near 1.1, which takes a move from 1 to 0 down to about -0.1.
    EXPECT_LT(lowestPlain, -0.05f) << "OutBack overshoots a plain float";
    EXPECT_EQ(lowestAlpha, 0.0f);
    EXPECT_EQ(alpha, 0.0f);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheTargetOnTheFirstFrame) {
    SceneObject& object = Make({1.0f, 1.0f, 1.0f});
    int completed = 0;
    tweens().MoveTo(object, {3.0f, 3.0f, 3.0f}, 0.0f).OnComplete([&] { ++completed; });
    // The jump happens in the first update and not inside MoveTo, so OnComplete can still be
    // attached after the tween is made.
    t.Frame(kDt);
    EXPECT_EQ(object.position(), glm::vec3(3.0f));
    EXPECT_EQ(completed, 1);
}

// --- Delay and time ----------------------------------------------------------------------

TEST_F(TweenTest, DelayPostponesTheStartAndTheStartValueIsReadWhenItStarts) {
    SceneObject& object = Make();
    TweenHandle handle = tweens().MoveTo(object, {4.0f, 0.0f, 0.0f}, 1.0f).SetDelay(0.5f);
    t.Frames(4, kDt);  // 0.25 s into the delay
    EXPECT_EQ(object.position(), glm::vec3(0.0f)) << "a waiting tween does not write";
    EXPECT_TRUE(handle.IsActive());
    // Moved during the delay. A start value read at creation would make the tween begin at 0
    // instead of 2.
    object.SetPosition({2.0f, 0.0f, 0.0f});
    t.Frames(4, kDt);  // the delay is over: the tween starts from where the object is now
    // The delay of 0.5 s is used up exactly, so progress is 0 and the object is still where it was
    // put.
    EXPECT_EQ(object.position(), glm::vec3(2.0f, 0.0f, 0.0f));
    t.Frames(8, kDt);
    // Halfway from 2 to 4 is 3; a tween that had kept the old start of 0 would give 2.
    EXPECT_NEAR(object.position().x, 3.0f, 1e-6f);
    t.Frames(8, kDt);
    EXPECT_EQ(object.position(), glm::vec3(4.0f, 0.0f, 0.0f));
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, DelayLeftoverOfAFrameCountsTowardsTheTween) {
    SceneObject& object = Make();
    tweens().MoveTo(object, {1.0f, 0.0f, 0.0f}, 1.0f).SetDelay(0.25f);
    // The frame covers the 0.25 s delay and 0.0625 s of the tween, so x is 0.0625 of the way to 1.
    // Dropping the rest of the frame would leave it at 0.
    t.Frame(0.3125f);  // 0.0625 s past the delay
    EXPECT_NEAR(object.position().x, 0.0625f, 1e-6f);
}

struct TimeCase {
    const char* name;
    float timeScale;
    bool unscaled;
    float expectedAfterOneSecond;  // progress of a 1 s linear tween after 1 s of wall time
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenTimeTest : public TweenTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TweenTimeTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
    const TimeCase& c = GetParam();
    // Set on the engine's clock, so it changes the scaled time of the frames that follow but not
    // their unscaled time.
    t->time().SetTimeScale(c.timeScale);
    SceneObject& object = Make();
    tweens().MoveX(object, 1.0f, 1.0f).SetUnscaledTime(c.unscaled);
    // One second of wall time. At scale 0.5 only 0.5 s of scaled time passes, so a scaled tween is
    // half done while an unscaled one has finished.
    t.Frames(16, kDt);
    EXPECT_NEAR(object.position().x, c.expectedAfterOneSecond, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Time, TweenTimeTest,
                         ::testing::Values(TimeCase{"Normal", 1.0f, false, 1.0f},
                                           TimeCase{"HalfSpeedTakesTwiceAsLong", 0.5f, false, 0.5f},
                                           TimeCase{"PausedStandsStill", 0.0f, false, 0.0f},
                                           TimeCase{"UnscaledAtHalfSpeed", 0.5f, true, 1.0f},
                                           TimeCase{"UnscaledWhilePaused", 0.0f, true, 1.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Loops ---------------------------------------------------------------------------------

struct LoopCase {
    const char* name;
    // The number of plays, not of repeats: 1 plays once. With ping-pong, each direction counts as
    // one play.
    int loops;
    LoopType type;
    // Progress (0 start, 1 target) seen after each 0.25 s of a 0.5 s linear tween.
    std::vector<float> samples;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsReplayOrReverseAndCompleteOnceAtTheLastEnd) {
    const LoopCase& c = GetParam();
    SceneObject& object = Make();
    int completed = 0;
    // Starts at a value that none of the cases can produce, so a callback that never ran is
    // noticed.
    float xAtCompletion = -1.0f;
    TweenHandle handle = tweens().MoveX(object, 8.0f, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] {
        ++completed;
        xAtCompletion = object.position().x;
    });
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        // Four frames are 0.25 s, half a play, so samples fall in the middle and at the end of
        // each play.
        t.Frames(4, kDt);
        // The target 8 and the progress steps of 1/8 are exact in float, so equality holds. Where
        // one restarting play meets the next, the sample is already the start of the new play (0);
        // only the last play shows its target.
        EXPECT_EQ(object.position().x, 8.0f * c.samples[i])
            << "after " << 0.25f * static_cast<float>(i + 1) << " s";
        const bool last = i + 1 == c.samples.size();
        // Samples cover the tween's whole life, so completion must come with the last one and no
        // earlier.
        EXPECT_EQ(completed, last ? 1 : 0);
        EXPECT_EQ(handle.IsActive(), !last);
    }
    // The position was read inside the callback, so the last value has to be written before the
    // callback runs.
    EXPECT_EQ(xAtCompletion, 8.0f * c.samples.back()) << "the callback sees the final value";
    t.Frames(20, kDt);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(object.position().x, 8.0f * c.samples.back());
}

INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(
        LoopCase{"Once", 1, LoopType::Restart, {0.5f, 1.0f}},
        LoopCase{"PingPongTwiceEndsAtTheStart", 2, LoopType::PingPong, {0.5f, 1.0f, 0.5f, 0.0f}},
        LoopCase{
            "PingPongThriceEndsAtTheTarget", 3, LoopType::PingPong, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        LoopCase{"RestartJumpsBack", 2, LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}}),
    [](const auto& test) { return std::string(test.param.name); });

// Endless tweens run long enough for drift to show, in both loop types, and are then stopped in
// the two ways there are: through the handle and through the tween system.
TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
    SceneObject& pingPong = Make();
    SceneObject& restart = Make();
    int completed = 0;
    TweenHandle a = tweens().MoveX(pingPong, 1.0f, 0.25f).SetLoops(-1, LoopType::PingPong).OnComplete([&] {
        ++completed;
    });
    TweenHandle b = tweens().MoveX(restart, 1.0f, 0.25f).SetLoops(-1).OnComplete([&] { ++completed; });
    t.Frames(16 * 20 + 2, kDt);  // 80 loops and 1/8 s
    EXPECT_TRUE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    // After an even number of loops the ping-pong tween is on its way out, halfway through a play.
    EXPECT_NEAR(pingPong.position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(restart.position().x, 0.5f, 1e-4f);
    t.Frames(4, kDt);  // 81 loops and 1/8 s: ping-pong on its way back
    EXPECT_NEAR(pingPong.position().x, 0.5f, 1e-4f);
    // At the midpoint both directions read 0.5, so one more frame is needed to tell them apart:
    // the returning tween drops to about 0.25 and the restarting one rises to about 0.75.
    t.Frame(kDt);
    EXPECT_LT(pingPong.position().x, 0.5f);
    EXPECT_GT(restart.position().x, 0.5f);

    const float x = pingPong.position().x;
    a.Kill();
    tweens().Kill(b);
    t.Frames(4, kDt);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(pingPong.position().x, x) << "a killed tween leaves the value where it was";
    // Neither a finished loop nor a kill may count as completion.
    EXPECT_EQ(completed, 0);
}

// --- Callbacks, kills and destruction ------------------------------------------------------

TEST_F(TweenTest, DestroyedObjectStopsItsTweenQuietly) {
    SceneObject& object = Make();
    SceneObject& other = Make();
    int completed = 0;
    // Counts setter calls, because a repeated write of the same value could not be seen in the
    // field itself.
    int writes = 0;
    float field = 0.0f;
    TweenHandle move = tweens().MoveX(object, 1.0f, 0.5f).OnComplete([&] { ++completed; });
    tweens().FloatTo(
        object, [&] { return field; },
        [&](float v) {
            field = v;
            ++writes;
        },
        1.0f, 0.5f);
    tweens().MoveX(other, 1.0f, 0.5f).OnComplete([&] { ++completed; });
    t.Frames(2, kDt);
    // Taken just before the destruction, so any later call of the setter shows up as a difference.
    const int writesBefore = writes;
    t.world().Destroy(&object);
    t.Frame(kDt);  // the object still exists this frame, but is on its way out
    // The setter captures outside variables and would still work, so the tween itself has to
    // notice that its owner is being destroyed.
    EXPECT_EQ(writes, writesBefore);
    EXPECT_FALSE(move.IsActive());
    t.Frames(16, kDt);
    EXPECT_EQ(completed, 1) << "only the other object's tween completes";
    EXPECT_EQ(other.position().x, 1.0f);
    // The stopped tweens must also leave the list, not just fall silent.
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbackMayKillOtherTweensAndStartNewOnes) {
    SceneObject& a = Make();
    SceneObject& b = Make();
    SceneObject& c = Make();
    SceneObject& d = Make();
    int otherCompletions = 0;
    TweenHandle before = tweens().MoveX(a, 1.0f, 1.0f).OnComplete([&] { ++otherCompletions; });
    // Declared before the callback that captures them by reference, and filled in later. The
    // callback runs only in a frame, by which time both kills have their target.
    TweenHandle after;
    TweenHandle started;
    tweens().MoveX(b, 1.0f, 0.25f).OnComplete([&] {
        before.Kill();  // already advanced this frame
        after.Kill();   // not yet advanced this frame
        started = tweens().MoveX(d, 1.0f, 0.5f);
        EXPECT_TRUE(started.IsActive());
        started.SetEase(Ease::Linear);  // a new tween can be set up inside the callback
    });
    // Made after the tween on b so that it comes later in the update. The callback then kills one
    // tween on each side of the one being updated.
    after = tweens().MoveX(c, 1.0f, 1.0f).OnComplete([&] { ++otherCompletions; });

    t.Frames(4, kDt);  // b completes in the 4th frame
    EXPECT_FALSE(before.IsActive());
    EXPECT_FALSE(after.IsActive());
    // Four frames of 1/16 s: this tween had its turn in the 4th frame before it was killed. The
    // one on c had only three turns, 3/16 = 0.1875.
    EXPECT_EQ(a.position().x, 0.25f);
    EXPECT_EQ(c.position().x, 0.1875f) << "killed before its turn in that frame";
    EXPECT_EQ(d.position().x, 0.0f) << "a tween made during the update waits for the next one";
    t.Frame(kDt);
    // One frame of 1/16 s in a 0.5 s tween gives 0.125, so the new tween's time starts with the
    // frame after its creation.
    EXPECT_EQ(d.position().x, 0.125f);
    t.Frames(20, kDt);
    EXPECT_EQ(a.position().x, 0.25f);
    // The killed tweens would have finished within these frames, so a kill that failed would be
    // counted here.
    EXPECT_EQ(otherCompletions, 0);
    EXPECT_EQ(d.position().x, 1.0f);
}

TEST_F(TweenTest, CallbackMayRestartATweenOnTheSameObject) {
    SceneObject& object = Make();
    int rounds = 0;
    // Passes itself on as the next callback. Completions 1 and 2 start moves to x = 2 and x = 3,
    // and the third starts nothing. It refers to itself by reference, so it must live as long as
    // the frames below.
    std::function<void()> again = [&] {
        if (++rounds < 3)
            tweens().MoveX(object, static_cast<float>(rounds + 1), 0.25f).OnComplete(again);
    };
    tweens().MoveX(object, 1.0f, 0.25f).OnComplete(again);
    // Three moves of four frames each need 12 frames; the rest show that no fourth round follows.
    t.Frames(40, kDt);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(object.position().x, 3.0f);
}

TEST_F(TweenTest, DestroyOnCompleteDestroysTheObjectAtTheEndOfThatFrame) {
    SceneObject& object = Make();
    // A handle turns false once its object is gone, so it can be tested after the destruction
    // where a plain reference could not.
    Handle<SceneObject> watched = &object;
    bool aliveInCallback = false;
    tweens().ScaleTo(object, glm::vec3(0.0f), 0.25f).SetDestroyOnComplete().OnComplete([&] {
        // The callback must see an object that is alive and not yet marked for destruction, so it
        // can still use it.
        aliveInCallback = watched && !watched->IsBeingDestroyed();
    });
    t.Frames(3, kDt);
    EXPECT_TRUE(watched);
    // The fourth frame completes the 0.25 s. The callback and the removal both happen within it.
    t.Frame(kDt);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_FALSE(watched);
}

TEST_F(TweenTest, KillAllStopsOnlyThatObjectsTweens) {
    SceneObject& a = Make();
    SceneObject& b = Make();
    TweenHandle a1 = tweens().MoveX(a, 1.0f, 1.0f);
    // Still in its delay when KillAll runs: waiting tweens have to be stopped too, or the scale
    // would change later.
    TweenHandle a2 = tweens().ScaleTo(a, glm::vec3(2.0f), 1.0f).SetDelay(0.5f);
    TweenHandle b1 = tweens().MoveX(b, 1.0f, 1.0f);
    t.Frame(kDt);
    tweens().KillAll(a);
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_TRUE(b1.IsActive());
    t.Frames(16, kDt);
    // The object keeps the single frame of movement it made before the kill, 1/16 of the way.
    EXPECT_EQ(a.position().x, 0.0625f);
    EXPECT_EQ(a.localScale(), glm::vec3(1.0f));
    EXPECT_EQ(b.position().x, 1.0f);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenEnds) {
    SceneObject& object = Make();
    // A handle that never named a tween can be asked and killed without effect.
    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
    tweens().Kill(none);

    // Lasts exactly one frame of 1/16 s, so the tween is over when the handle is used again.
    TweenHandle ended = tweens().MoveX(object, 1.0f, 0.0625f);
    t.Frame(kDt);
    EXPECT_FALSE(ended.IsActive());
    // Changing an ended tween does nothing, even when later tweens fill the list.
    TweenHandle next = tweens().MoveY(object, 1.0f, 1.0f);
    // These calls must not reach the newer tween. If they did, it would loop forever and never
    // settle at y = 1.
    ended.SetEase(Ease::OutBounce).SetLoops(-1).OnComplete([] {
        FAIL() << "an ended tween never completes again";
    });
    ended.Kill();
    EXPECT_TRUE(next.IsActive());
    EXPECT_NE(next, ended);
    t.Frames(20, kDt);
    // x = 1 is what the ended tween left behind, and y = 1 is the end of the second one.
    EXPECT_EQ(object.position(), glm::vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(TweenTest, MisuseStopsWithAFix) {
    // In this style the death test starts the test program afresh for its child process instead of
    // continuing from a bare fork, which matters when the process has several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SceneObject& object = Make();
    // Each statement runs in the child process, so a tween it makes before failing never reaches
    // this one. The text is matched against what the child writes to stderr.
    EXPECT_DEATH(tweens().MoveX(object, 1.0f, -1.0f), "duration");
    EXPECT_DEATH(tweens().MoveX(object, 1.0f, 0.0f).SetLoops(-1), "endless tween needs a duration");
    EXPECT_DEATH(tweens().MoveX(object, 1.0f, 1.0f).SetLoops(0), "number of plays");
    EXPECT_DEATH(tweens().RotateLocal(object, glm::vec3(0.0f), 90.0f, 1.0f), "axis");
    EXPECT_DEATH(TweenHandle().SetEase(Ease::OutBack), "names no tween");
    // Setting a delay is refused only once the tween has begun, so a frame has to run first.
    TweenHandle running = tweens().MoveX(object, 1.0f, 1.0f);
    t.Frame(kDt);
    EXPECT_DEATH(running.SetDelay(1.0f), "already started");
}

// --- No allocation per frame ---------------------------------------------------------------

TEST_F(TweenTest, SteadyFramesAllocateNothing) {
    // Kept so that some of the objects can have their tweens killed in the middle of the
    // measurement.
    std::vector<SceneObject*> objects;
    float field = 0.0f;
    for (int i = 0; i < 50; ++i) {
        SceneObject& object = Make();
        objects.push_back(&object);
        tweens()
            .MoveTo(object, {1.0f, 2.0f, 3.0f}, 0.5f)
            .SetLoops(-1, LoopType::PingPong)
            .SetEase(Ease::OutBack);
        tweens().RotateLocal(object, {0.0f, 1.0f, 0.0f}, 360.0f, 1.0f).SetLoops(-1);
        // Delays from 0 to 0.49 s spread the starts over several frames, so tweens also begin
        // while allocations are being counted.
        tweens().ScaleY(object, 2.0f, 100.0f).SetDelay(static_cast<float>(i) * 0.01f);
        tweens().FloatTo(
            object, [&field] { return field; }, [&field](float v) { field = v; }, 1.0f, 3.0f);
    }
    // A clock of its own lets the test call only the tween update; whatever the rest of an engine
    // frame allocates stays out of the count.
    Time time;
    time.BeginFrame(kDt);
    // One update before the first reading keeps one-off allocations of the first run out of the
    // result.
    tweens().Update(time);

    const std::uint64_t allocationsBefore = testing_support::AllocationCount();
    for (int frame = 0; frame < 100; ++frame) {
        time.BeginFrame(kDt);
        tweens().Update(time);
        // Many tweens are removed at once here, at about 3.25 s, after the 3 s float tweens have
        // ended by themselves. Neither way of leaving the list may allocate.
        if (frame == 50) {
            for (int i = 0; i < 10; ++i)
                tweens().KillAll(*objects[static_cast<std::size_t>(i)]);
        }
    }
    EXPECT_EQ(testing_support::AllocationCount() - allocationsBefore, 0u);
    // 40 objects keep their endless moves and turns and their long scale; the floats ended at 3 s.
    EXPECT_EQ(tweens().ActiveCount(), 40u * 3u);
}

}  // namespace
}  // namespace platform

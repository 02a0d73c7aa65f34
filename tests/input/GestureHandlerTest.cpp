// The gesture handler: which touch is a swipe, which a tap, measured in reference pixels and
// game time, and one event per touch.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/input/GestureHandler.h"
#include "game/input/InputHandler.h"
#include "platform/core/Event.h"
#include "platform/scene/World.h"
#include "tests/input/TouchFeed.h"
#include "tests/support/TestEngine.h"

using game::GestureHandler;
using game::GestureLimits;
using game::GestureType;
using game::InputHandler;
using testing_support::TestEngine;
using testing_support::TouchFeed;

namespace {

// Swipes: 0.05 to 0.5 s and 100 reference pixels or more; taps: up to 0.25 s and 30 pixels.
constexpr GestureLimits kLimits{.minTimeForSwipe = 0.05f,
                                .maxTimeForSwipe = 0.5f,
                                .minDistanceForSwipe = 100.0f,
                                .maxDistanceForTap = 30.0f,
                                .maxTimeForTap = 0.25f};

struct ClassifyCase {
    const char* name;
    glm::vec2 end;  // from (500, 500)
    float seconds;
    std::optional<GestureType> gesture;
    GestureLimits limits = kLimits;
};

void PrintTo(const ClassifyCase& c, std::ostream* out) {
    *out << c.name;
}

class Gestures : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(Gestures, AreRecognisedFromTravelAndDuration) {
    const ClassifyCase& c = GetParam();
    EXPECT_EQ(GestureHandler::Classify({500, 500}, c.end, c.seconds, 1.0f, c.limits), c.gesture);
}

// Limits under which a short, quick touch meets both the swipe and the tap test.
constexpr GestureLimits kOverlapping{.minTimeForSwipe = 0.0f,
                                     .maxTimeForSwipe = 0.5f,
                                     .minDistanceForSwipe = 10.0f,
                                     .maxDistanceForTap = 30.0f,
                                     .maxTimeForTap = 0.25f};
constexpr GestureLimits kNoMinimum{.minTimeForSwipe = 0.0f,
                                   .maxTimeForSwipe = 0.5f,
                                   .minDistanceForSwipe = 0.0f,
                                   .maxDistanceForTap = 30.0f,
                                   .maxTimeForTap = 0.25f};

INSTANTIATE_TEST_SUITE_P(
    Touches, Gestures,
    ::testing::Values(
        ClassifyCase{"right", {700, 520}, 0.2f, GestureType::SWIPERIGHT},
        ClassifyCase{"left", {300, 450}, 0.2f, GestureType::SWIPELEFT},
        ClassifyCase{"up_is_towards_the_top_edge", {520, 700}, 0.2f, GestureType::SWIPEUP},
        ClassifyCase{"down", {480, 300}, 0.2f, GestureType::SWIPEDOWN},
        ClassifyCase{"equal_right_and_down_is_right", {600, 400}, 0.2f, GestureType::SWIPERIGHT},
        ClassifyCase{"equal_left_and_up_is_left", {400, 600}, 0.2f, GestureType::SWIPELEFT},
        ClassifyCase{"just_far_enough_and_at_the_longest_time", {600, 500}, 0.5f, GestureType::SWIPERIGHT},
        ClassifyCase{"too_short_a_swipe_can_be_a_tap", {520, 500}, 0.01f, GestureType::TAP},
        ClassifyCase{"a_swipe_that_also_fits_the_tap_is_a_swipe",
                     {520, 500},
                     0.1f,
                     GestureType::SWIPERIGHT,
                     kOverlapping},
        ClassifyCase{"far_but_too_slow_is_nothing", {800, 500}, 0.8f, std::nullopt},
        ClassifyCase{"short_but_too_far_for_a_tap_is_nothing", {560, 500}, 0.1f, std::nullopt},
        ClassifyCase{"a_resting_finger_held_too_long_is_nothing", {500, 500}, 0.3f, std::nullopt},
        ClassifyCase{
            "no_travel_passing_the_swipe_test_is_not_a_tap", {500, 500}, 0.1f, std::nullopt, kNoMinimum}),
    [](const auto& param) { return std::string(param.param.name); });

// Counts the gestures raised while alive.
struct GestureLog {
    std::vector<GestureType> raised;
    platform::Subscription left{GestureHandler::OnSwipeLeft,
                                [this] { raised.push_back(GestureType::SWIPELEFT); }};
    platform::Subscription right{GestureHandler::OnSwipeRight,
                                 [this] { raised.push_back(GestureType::SWIPERIGHT); }};
    platform::Subscription up{GestureHandler::OnSwipeUp, [this] { raised.push_back(GestureType::SWIPEUP); }};
    platform::Subscription down{GestureHandler::OnSwipeDown,
                                [this] { raised.push_back(GestureType::SWIPEDOWN); }};
    platform::Subscription tap{GestureHandler::OnTap, [this] { raised.push_back(GestureType::TAP); }};
};

// An input handler and a gesture handler designed for a 1080-pixel-wide screen.
GestureHandler& MakeHandlers(TestEngine& t) {
    platform::SceneObject& object = t.world().CreateObject("Input");
    object.AddComponent<InputHandler>();
    auto* gestures = object.AddComponent<GestureHandler>();
    gestures->designedScreen = {1080, 1920};
    gestures->minTimeForSwipe = kLimits.minTimeForSwipe;
    gestures->maxTimeForSwipe = kLimits.maxTimeForSwipe;
    gestures->minDistanceForSwipe = kLimits.minDistanceForSwipe;
    gestures->maxDistanceForTap = kLimits.maxDistanceForTap;
    gestures->maxTimeForTap = kLimits.maxTimeForTap;
    t.Frame();
    return *gestures;
}

// A finger put down at `from`, moved to `to` over `frames` frames and lifted there.
void Drag(TestEngine& t, TouchFeed& feed, glm::vec2 from, glm::vec2 to, int frames) {
    feed.Down(from);
    t.Frame();
    for (int i = 1; i <= frames; ++i) {
        feed.Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        t.Frame();
    }
    feed.Up(to);
    t.Frame();
    t.Frame();  // the release is seen in the first frame without the finger
}

TEST(GestureHandler, DistancesAreMeasuredInPixelsOfTheReferenceWidth) {
    TestEngine t;
    t->screen().width = 2160;  // twice the reference: a swipe must travel twice as many pixels
    TouchFeed feed(t.engine());
    MakeHandlers(t);
    GestureLog log;
    Drag(t, feed, {500, 500}, {700, 500}, 10);  // 200 device pixels: 100 reference pixels
    EXPECT_EQ(log.raised, std::vector<GestureType>{GestureType::SWIPERIGHT});

    log.raised.clear();
    Drag(t, feed, {500, 500}, {690, 500}, 10);  // 95 reference pixels: neither swipe nor tap
    EXPECT_TRUE(log.raised.empty());
}

TEST(GestureHandler, OnANarrowScreenTheSameSwipeNeedsFewerPixels) {
    TestEngine t;
    t->screen().width = 540;
    TouchFeed feed(t.engine());
    MakeHandlers(t);
    GestureLog log;
    Drag(t, feed, {300, 300}, {300, 360}, 10);  // 60 device pixels upwards: 120 reference pixels
    EXPECT_EQ(log.raised, std::vector<GestureType>{GestureType::SWIPEUP});
}

TEST(GestureHandler, TimesAreGameTimeSoSlowMotionShortensATouch) {
    TestEngine t;
    t->screen().width = 1080;
    TouchFeed feed(t.engine());
    MakeHandlers(t);
    GestureLog log;
    // A resting finger for 0.4 s of real time is too long for a tap...
    Drag(t, feed, {500, 500}, {505, 500}, 22);
    EXPECT_TRUE(log.raised.empty());
    // ...but at half speed the game clock sees 0.2 s.
    t->time().SetTimeScale(0.5f);
    Drag(t, feed, {500, 500}, {505, 500}, 22);
    EXPECT_EQ(log.raised, std::vector<GestureType>{GestureType::TAP});
}

TEST(GestureHandler, WithoutAnInputHandlerTheTouchEventsAreIgnored) {
    TestEngine t;
    auto* gestures = t.world().CreateObject("Gestures").AddComponent<GestureHandler>();
    gestures->maxTimeForTap = 10.0f;
    t.Frame();
    GestureLog log;
    ASSERT_FALSE(InputHandler::instance);
    InputHandler::OnStart.Fire();  // e.g. raised by a handler of a scene being unloaded
    InputHandler::OnRelease.Fire();
    EXPECT_TRUE(log.raised.empty());
}

TEST(GestureHandler, StopsListeningWhenDestroyed) {
    TestEngine t;
    t->screen().width = 1080;
    TouchFeed feed(t.engine());
    GestureHandler& gestures = MakeHandlers(t);
    GestureLog log;
    t.world().Destroy(&gestures);
    t.Frame();
    Drag(t, feed, {500, 500}, {500, 500}, 1);
    EXPECT_TRUE(log.raised.empty());
}

}  // namespace

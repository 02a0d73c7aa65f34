// The virtual joystick: scripted directions, the floating touch stick, clamping and reset.

#include <functional>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/input/VirtualJoystick.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestEngine.h"

using platform::VirtualJoystick;

namespace {

// Plays input into a VirtualJoystick one engine frame at a time and checks the direction, origin,
// handle and active state it reports. Frame stores a callback, and the feeder installed in SetUp
// hands it the engine's input while that frame runs, so a test reads as a series of one-frame
// inputs with checks between them. Touches and the scripted direction carry over from frame to
// frame within a test, so the order of the calls matters; gtest builds a new fixture, and so a new
// engine and stick, for each test.
class VirtualJoystickTest : public testing::Test {
protected:
    void SetUp() override {
        // Input is fed after the frame has begun, as a device or a script would feed it.
        t->SetInputFeeder([this](platform::Engine& engine) {
            // The exchange empties feed_ before the callback runs, so an input is delivered once
            // and a frame with nothing pending feeds nothing.
            if (feed_)
                std::exchange(feed_, nullptr)(engine.input());
        });
    }
    // One frame with this input.
    void Frame(std::function<void(platform::Input&)> feed) {
        // Must be stored before t.Frame(), because the feeder reads it inside that call.
        feed_ = std::move(feed);
        t.Frame();
    }
    glm::vec2 Direction() const { return stick.Direction(); }

    testing_support::TestEngine t;  // a 540 x 960 screen: the stick's radius is 64.8 px
    // Initialised from t's world, so it has to stay declared after t: members are built in
    // declaration order.
    VirtualJoystick& stick = *t.world().CreateObject("Stick").AddComponent<VirtualJoystick>();
    std::function<void(platform::Input&)> feed_;
};

// Compares by distance, within 1e-4, because the stick's values come from float arithmetic.
// Returning an AssertionResult lets a failed EXPECT_TRUE print both vectors.
testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected) {
    if (glm::length(actual - expected) <= 1e-4f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

TEST_F(VirtualJoystickTest, PassesTheScriptedDirectionThroughItsDeadZone) {
    // The pixel offsets in the touch tests rest on this radius: 64.8 px is full deflection and
    // 32.4 px is half.
    ASSERT_NEAR(stick.radiusPixels(), 64.8f, 1e-3f);
    Frame([](platform::Input& input) { input.SetJoystick({0.6f, -0.8f}); });
    EXPECT_TRUE(Near(Direction(), {0.6f, -0.8f}));
    stick.deadZone = 0.2f;
    // This vector is about 0.141 long, under the 0.2 dead zone, so it reads as centred.
    Frame([](platform::Input& input) { input.SetJoystick({0.1f, 0.1f}); });
    EXPECT_TRUE(Near(Direction(), {0.0f, 0.0f}));
    EXPECT_FALSE(stick.active());
}

TEST_F(VirtualJoystickTest, ATouchDragsAFloatingStickClampedToItsRadius) {
    // Set once and never cleared: it must give way to the touch below, then show again after the
    // release.
    Frame([](platform::Input& input) { input.SetJoystick({0.0f, 1.0f}); });
    Frame([](platform::Input& input) { input.TouchDown(3, {100, 200}); });
    EXPECT_TRUE(stick.active());
    EXPECT_TRUE(Near(stick.origin(), {100, 200}));
    EXPECT_TRUE(Near(Direction(), {0, 0})) << "the touch, not the keys, drives the stick while it is down";

    Frame([](platform::Input& input) { input.TouchMove(3, {100 + 32.4f, 200}); });
    EXPECT_TRUE(Near(Direction(), {0.5f, 0.0f}));
    EXPECT_TRUE(Near(stick.handle(), {132.4f, 200}));

    // 300 px is far past the rim, so the direction is cut to length 1 and the handle stops at y =
    // 200 - 64.8 = 135.2.
    Frame([](platform::Input& input) { input.TouchMove(3, {100, 200 - 300}); });
    EXPECT_TRUE(Near(Direction(), {0.0f, -1.0f}));
    EXPECT_TRUE(Near(stick.handle(), {100, 200 - 64.8f})) << "the handle stays on the rim";

    Frame([](platform::Input& input) { input.TouchUp(3, {100, -100}); });
    EXPECT_FALSE(stick.active());
    EXPECT_TRUE(Near(Direction(), {0.0f, 1.0f})) << "released: the keys' direction again";
}

TEST_F(VirtualJoystickTest, OnlyATouchThatBeganWhileTheStickWasFreeTakesIt) {
    Frame([](platform::Input& input) { input.TouchDown(1, {100, 100}); });
    Frame([](platform::Input& input) { input.TouchDown(2, {400, 400}); });
    // Would read as (1, 0) if this finger held the stick.
    Frame([](platform::Input& input) { input.TouchMove(2, {400 + 64.8f, 400}); });
    EXPECT_TRUE(Near(Direction(), {0, 0})) << "the second finger does not move the stick";
    Frame([](platform::Input& input) { input.TouchUp(1, {100, 100}); });
    Frame([](platform::Input& input) { input.TouchMove(2, {400, 400 + 64.8f}); });
    EXPECT_FALSE(stick.active()) << "nor does it take over when the first lifts";
    // Finger 2 is still down here, but it does not hold the stick, so a new touch can take it.
    Frame([](platform::Input& input) { input.TouchDown(4, {50, 50}); });
    Frame([](platform::Input& input) { input.TouchMove(4, {50 - 64.8f, 50}); });
    EXPECT_TRUE(Near(Direction(), {-1, 0}));
}

TEST_F(VirtualJoystickTest, ResetCentresTheStickAndIgnoresTheTouchUntilANewOneBegins) {
    Frame([](platform::Input& input) { input.TouchDown(1, {100, 100}); });
    Frame([](platform::Input& input) { input.TouchMove(1, {200, 100}); });
    EXPECT_TRUE(Near(Direction(), {1, 0}));
    // Called between frames, so the checks that follow show it takes effect at once, with no frame
    // needed.
    stick.Reset();
    EXPECT_FALSE(stick.active());
    EXPECT_TRUE(Near(Direction(), {0, 0}));
    EXPECT_TRUE(Near(stick.handle(), stick.origin()));
    Frame([](platform::Input& input) { input.TouchMove(1, {250, 100}); });
    EXPECT_TRUE(Near(Direction(), {0, 0})) << "the finger that was down at the reset is ignored";
    Frame([](platform::Input& input) { input.TouchUp(1, {250, 100}); });
    Frame([](platform::Input& input) { input.TouchDown(1, {300, 300}); });
    Frame([](platform::Input& input) { input.TouchMove(1, {300, 300 + 32.4f}); });
    EXPECT_TRUE(Near(Direction(), {0, 0.5f})) << "a new touch drives it again, even with the same id";
}

TEST_F(VirtualJoystickTest, AResetInTheFrameATouchBeganIgnoresThatTouch) {
    // The tap that starts a level resets the stick from a component that runs before it.
    Frame([this](platform::Input& input) {
        // The touch is fed before the reset within one frame, so the reset has to cover a touch
        // that has only just begun; otherwise the move in the next frame would give (1, 0).
        input.TouchDown(1, {100, 100});
        stick.Reset();
    });
    Frame([](platform::Input& input) { input.TouchMove(1, {200, 100}); });
    EXPECT_FALSE(stick.active());
    EXPECT_TRUE(Near(Direction(), {0, 0}));
}

TEST_F(VirtualJoystickTest, ATouchThatBeginsOnTheInterfaceLeavesTheStickAlone) {
    // A 100 x 100 px image in the middle of the 540 x 960 screen.
    platform::SceneObject& canvas = t.world().CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::SceneObject& panel = t.world().CreateObject("Panel", &canvas);
    panel.AddComponent<platform::RectTransform>()->sizeDelta = {100, 100};
    panel.AddComponent<platform::Image>();
    Frame([](platform::Input&) {});

    // The screen's centre, inside the panel, which spans x 220 to 320 and y 430 to 530.
    Frame([](platform::Input& input) { input.TouchDown(1, {270, 480}); });
    // Now outside the panel, yet still ignored: where a touch began decides, not where it goes.
    Frame([](platform::Input& input) { input.TouchMove(1, {400, 480}); });
    EXPECT_FALSE(stick.active());
    EXPECT_TRUE(Near(Direction(), {0, 0}));
    // Finger 1 is still held down, so a touch that belongs to the interface does not block the
    // stick for others.
    Frame([](platform::Input& input) { input.TouchDown(2, {100, 100}); });
    EXPECT_TRUE(stick.active()) << "a touch beside the panel drives the stick";
}

}  // namespace

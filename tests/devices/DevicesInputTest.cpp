// SDL events turned into the engine's input: touches and the mouse in pixels with y up, keys
// by name, movement keys as the joystick, the screen size from the window.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "tests/devices/DevicesFixture.h"

using platform::FingerAction;
using platform::FingerEvent;
using platform::KeyEvent;
using platform::MouseButtonEvent;
using platform::MouseMotionEvent;
using platform::TouchPhase;

namespace {

using Fixture = devices_test::DevicesFixture;
constexpr std::int64_t kScreen = 7;  // a touch screen's device id

// Finger positions arrive as fractions of the window and are scaled in floating point, so a small
// tolerance stands in for exact equality.
void ExpectAt(glm::vec2 position, glm::vec2 expected) {
    EXPECT_NEAR(position.x, expected.x, 1e-3f);
    EXPECT_NEAR(position.y, expected.y, 1e-3f);
}

TEST_F(Fixture, TheScreenIsTheDrawableSizeAndFollowsTheWindow) {
    EXPECT_EQ(t->screen().width, kWidth);
    EXPECT_EQ(t->screen().height, kHeight);
    window->Resize(640, 480);
    // No Frame() follows: pumping the window's events must be enough to change the screen size.
    platform::PumpEvents(*devices);
    EXPECT_EQ(t->screen().width, 640);
    EXPECT_EQ(t->screen().height, 480);
}

TEST_F(Fixture, FingersAreTouchesInPixelsWithYUpFromTheBottom) {
    Send(FingerEvent(FingerAction::Down, kScreen, 11, 0.25f, 0.1f));
    Frame();
    ASSERT_EQ(input().touchCount(), 1);
    const platform::Touch& touch = input().touches()[0];
    EXPECT_EQ(touch.id, 0);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    // Across, 0.25 of 400 is 100. SDL measures down from the top, so 0.1 down becomes (1 - 0.1) *
    // 300 = 270 up from the bottom.
    ExpectAt(touch.position, glm::vec2(100, 270));

    Send(FingerEvent(FingerAction::Move, kScreen, 11, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Moved);
    ExpectAt(input().touches()[0].position, glm::vec2(200, 150));
    // The change since the last frame, from (100, 270) to (200, 150); a finger moving down the
    // screen gives a negative y.
    ExpectAt(input().touches()[0].deltaPosition, glm::vec2(100, -120));

    Send(FingerEvent(FingerAction::Up, kScreen, 11, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Ended);
    // An ended touch is reported for one frame so that the game can see it end, and the next frame
    // drops it.
    Frame();
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(Fixture, EachFingerHoldsItsOwnIdAndAFreedIdIsTakenAgain) {
    Send(FingerEvent(FingerAction::Down, kScreen, 101, 0.1f, 0.1f));
    Send(FingerEvent(FingerAction::Down, kScreen, 102, 0.9f, 0.9f));
    Frame();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touches()[0].id, 0);
    EXPECT_EQ(input().touches()[1].id, 1);

    // Lifting the first finger frees id 0, but the second finger keeps id 1; ids must not shift
    // while a finger is down, or the game would mistake one finger for another.
    Send(FingerEvent(FingerAction::Up, kScreen, 101, 0.1f, 0.1f));
    Frame();
    // The new finger's event comes before the older finger's move, yet the older touch is still
    // listed first: the list keeps the order in which touches began, not the order of ids or of
    // the latest events.
    Send(FingerEvent(FingerAction::Down, kScreen, 103, 0.5f, 0.5f));
    Send(FingerEvent(FingerAction::Move, kScreen, 102, 0.8f, 0.8f));
    Frame();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touches()[0].id, 1);
    ExpectAt(input().touches()[0].position, glm::vec2(320, 60));  // the second finger kept its id
    EXPECT_EQ(input().touches()[1].id, 0);
    ExpectAt(input().touches()[1].position, glm::vec2(200, 150));
}

TEST_F(Fixture, TheMouseIsTouchZeroOnlyWhileItsLeftButtonIsHeld) {
    // Neither moving the mouse nor holding its right button may start a touch, so the count stays
    // at zero until the left button goes down.
    Send(MouseMotionEvent(10, 10));
    Send(platform::RightMouseButtonEvent(true, 10, 10));
    Frame();
    EXPECT_EQ(input().touchCount(), 0) << "a moving mouse or another button is no touch";

    Send(MouseButtonEvent(true, 40, 30));
    Frame();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touches()[0].id, 0);
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Began);
    // Mouse events carry whole window pixels with y down, so only the flip is needed: 300 - 30 =
    // 270. Nothing is rounded, and the values can be compared exactly.
    EXPECT_EQ(input().touches()[0].position, glm::vec2(40, 270));

    Send(MouseMotionEvent(50, 60));
    Frame();
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Moved);
    // The pointer went 10 to the right and 30 down the window, from y 270 to y 240 once flipped.
    EXPECT_EQ(input().touches()[0].deltaPosition, glm::vec2(10, -30));

    Send(MouseButtonEvent(false, 50, 60));
    Frame();
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Ended);
    // This frame has to drop the ended touch and also ignore the motion, which arrives with no
    // button held.
    Send(MouseMotionEvent(80, 80));
    Frame();
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(Fixture, ATouchIsNotReadAgainAsTheMouseClickSdlMakesOfIt) {
    Send(FingerEvent(FingerAction::Down, kScreen, 5, 0.5f, 0.5f));
    // SDL can also report a touch as mouse events. These carry a mark that they came from a touch,
    // and counting them would turn one finger into two touches.
    Send(MouseMotionEvent(200, 150, /*fromTouch=*/true));
    Send(MouseButtonEvent(true, 200, 150, /*fromTouch=*/true));
    Frame();
    EXPECT_EQ(input().touchCount(), 1);

    Send(FingerEvent(FingerAction::Up, kScreen, 5, 0.5f, 0.5f));
    Send(MouseButtonEvent(false, 200, 150, /*fromTouch=*/true));
    Frame();
    // The first frame shows the touch as ended and the second drops it; a touch left over here
    // would mean that the copied click had been taken as well.
    Frame();
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(Fixture, TheMouseIsNotReadAgainAsTheTouchSdlMakesOfIt) {
    // SDL gives the touches it makes from the mouse the device id -1, which sets them apart from
    // those of a real screen such as kScreen.
    constexpr std::int64_t kMouseMadeTouch = -1;
    Send(MouseButtonEvent(true, 40, 30));
    Send(FingerEvent(FingerAction::Down, kMouseMadeTouch, 1, 0.1f, 0.1f));
    Frame();
    EXPECT_EQ(input().touchCount(), 1);
}

TEST_F(Fixture, KeysAreNamedAsTheGameAsksForThem) {
    // Each pass ends with its key released, so one fixture can serve all the names in turn.
    for (const char* name : {"Space", "A", "Q", "Left", "Escape", "Return", "1"}) {
        SCOPED_TRACE(name);
        Send(KeyEvent(name, true));
        Frame();
        EXPECT_TRUE(input().GetKeyDown(name));
        EXPECT_TRUE(input().GetKey(name));

        // The system repeats a held key's press event. GetKeyDown must answer only for the first
        // press, while GetKey stays true for as long as the key is down.
        Send(KeyEvent(name, true, /*repeat=*/true));
        Frame();
        EXPECT_FALSE(input().GetKeyDown(name)) << "a held key does not press again";
        EXPECT_TRUE(input().GetKey(name));

        Send(KeyEvent(name, false));
        Frame();
        EXPECT_TRUE(input().GetKeyUp(name));
        EXPECT_FALSE(input().GetKey(name));
    }
}

// Both changes fall within one frame, so reading only the final state would lose the tap. The
// press and the release are each reported, while GetKey gives the state at the end, which is up.
TEST_F(Fixture, AKeyTappedBetweenTwoFramesIsStillSeenPressed) {
    Send(KeyEvent("E", true));
    Send(KeyEvent("E", false));
    Frame();
    EXPECT_TRUE(input().GetKeyDown("E"));
    EXPECT_TRUE(input().GetKeyUp("E"));
    EXPECT_FALSE(input().GetKey("E"));
}

TEST_F(Fixture, MovementKeysDriveTheJoystickWithDiagonalsNoLongerThanOne) {
    // Two keys at right angles would add up to a length of about 1.414; scaling each part to about
    // 0.707 brings the length back to 1.
    const float d = 1.0f / std::sqrt(2.0f);
    struct Case {
        std::vector<const char*> held;
        glm::vec2 direction;
    };
    // Opposite keys cancel out, so W with A and D leaves (0, 1). Two keys for the same direction
    // count once: A with Left gives -1, not -2.
    const std::vector<Case> cases = {
        {{"W"}, {0, 1}},
        {{"S"}, {0, -1}},
        {{"D"}, {1, 0}},
        {{"W", "D"}, {d, d}},
        {{"Left", "Down"}, {-d, -d}},
        {{"A", "Up"}, {-d, d}},
        {{"A", "D"}, {0, 0}},
        {{"A", "Left"}, {-1, 0}},
        {{"W", "A", "D"}, {0, 1}},
        {{"Space"}, {0, 0}},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const char* key : c.held)
            keys += std::string(key) + " ";
        SCOPED_TRACE(keys);
        for (const char* key : c.held)
            Send(KeyEvent(key, true));
        Frame();
        const glm::vec2 direction = input().joystickDirection();
        EXPECT_NEAR(direction.x, c.direction.x, 1e-6f);
        EXPECT_NEAR(direction.y, c.direction.y, 1e-6f);
        // The keys are released before the next case, which shares this fixture and would
        // otherwise begin with them still held.
        for (const char* key : c.held)
            Send(KeyEvent(key, false));
        Frame();
        EXPECT_EQ(input().joystickDirection(), glm::vec2(0.0f)) << "released keys leave the joystick centred";
    }
}

}  // namespace

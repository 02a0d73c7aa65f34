// Desktop events through the window and the devices into game input, as a frame takes them
// (under xvfb-run, see GlTestMain.cpp).

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/window/SyntheticEvents.h"
#include "platform/window/WindowLoop.h"
#include "tests/support/TestEngine.h"
#include "tests/support/WalkScript.h"

namespace {

namespace synthetic = platform::synthetic;

// Each test pushes made-up desktop events, runs one Frame so that the loop reads them, and then
// looks at the engine's input. Events wait in the queue until that Frame, so a check made before
// it sees the old state. loop_ is declared after t and is therefore destroyed first, while the
// engine it was attached to still exists.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override { Open(nullptr); }
    // Returns void because GTEST_SKIP and the ASSERT macros leave by a plain return. They end only
    // Open, but GoogleTest then does not run the test body, so the tests can use loop_ without a
    // null check.
    void Open(std::function<void(platform::Engine&)> alsoFeed) {
        if (!std::getenv("PAINTCREW_UNDER_XVFB"))
            GTEST_SKIP() << "xvfb-run is not installed: these tests open a window on a virtual X server";
        platform::WindowLoopOptions options;
        options.window.width = 200;
        options.window.height = 300;
        options.window.vsync = false;
        std::string error;
        loop_ = platform::WindowLoop::Open(options, &error);
        ASSERT_TRUE(loop_) << error;
        ASSERT_TRUE(loop_->Attach(t.engine(), std::move(alsoFeed), &error)) << error;
        Frame();  // the desktop's own events of a new window
    }
    bool Frame() { return loop_->RunFrame(t.engine()); }
    const platform::Input& input() { return t->input(); }

    testing_support::TestEngine t;
    std::unique_ptr<platform::WindowLoop> loop_;
};

// W and D together would give (1, 1); the joystick keeps length 1, so each part is sqrt(0.5),
// about 0.707.
TEST_F(WindowEvents, KeysArriveByNameAndWasdSteersTheJoystick) {
    synthetic::Push(platform::KeyEvent("Space", true));
    synthetic::Push(platform::KeyEvent("W", true));
    synthetic::Push(platform::KeyEvent("D", true));
    Frame();
    EXPECT_TRUE(input().GetKeyDown("Space"));
    EXPECT_NEAR(input().joystickDirection().x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(input().joystickDirection().y, std::sqrt(0.5f), 1e-3f);
    synthetic::Push(platform::KeyEvent("Space", false));
    synthetic::Push(platform::KeyEvent("W", false));
    synthetic::Push(platform::KeyEvent("D", false));
    Frame();
    EXPECT_TRUE(input().GetKeyUp("Space"));
    EXPECT_EQ(input().joystickDirection(), glm::vec2(0.0f));
}

// The event counts points from the top, the touch counts pixels from the bottom. With a scale of 1
// and a drawable height of 300, a click at (30, 40) becomes the touch (30, 260).
TEST_F(WindowEvents, TheMouseIsTouchZeroInDrawablePixelsCountedFromTheBottom) {
    const float scale = loop_->window().pixelsPerPoint();
    const float height = static_cast<float>(loop_->drawableSize().height);
    synthetic::Push(platform::MouseButtonEvent(true, 30, 40));
    Frame();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touches()[0].id, 0);
    EXPECT_EQ(input().touches()[0].phase, platform::TouchPhase::Began);
    EXPECT_EQ(input().touches()[0].position, glm::vec2(30 * scale, height - 40 * scale));
    synthetic::Push(platform::MouseButtonEvent(false, 30, 40));
    Frame();
    // A released touch is still listed for the frame of its release, so the count is 1 and not 0.
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touches()[0].phase, platform::TouchPhase::Ended);
}

TEST_F(WindowEvents, F11SwitchesFullscreenInsteadOfReachingTheGame) {
    ASSERT_FALSE(loop_->window().fullscreen());
    synthetic::Push(platform::KeyEvent("F11", true));
    Frame();
    EXPECT_FALSE(input().GetKeyDown("F11"));
    EXPECT_TRUE(loop_->window().fullscreen());
    // Release and press are read in one frame and must switch once. If the release switched too,
    // the window would end up fullscreen again.
    synthetic::Push(platform::KeyEvent("F11", false));
    synthetic::Push(platform::KeyEvent("F11", true));
    Frame();
    EXPECT_FALSE(loop_->window().fullscreen());
}

TEST_F(WindowEvents, TheCloseButtonEndsTheLoop) {
    // Shows that the loop goes on without a request, so the false below comes from the close
    // button.
    EXPECT_TRUE(Frame());
    synthetic::CloseRequest(loop_->window());
    EXPECT_FALSE(Frame());
}

TEST_F(WindowEvents, LosingTheFocusPausesAndSavesAndItsReturnGoesOn) {
    synthetic::Focus(loop_->window(), false);
    Frame();  // the frame that reads the event
    // Taken after the frame that reads the loss, since that frame may itself still move the clock.
    const double before = t->time().UnscaledNow();
    // Written after the loss was read, so a save made on that frame alone would leave this value
    // pending.
    t->store().SetInt("progress", 41);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Frame());
    EXPECT_DOUBLE_EQ(t->time().UnscaledNow(), before) << "the game ran while the window was away";
    EXPECT_FALSE(t->store().HasPendingChanges()) << "the progress was not saved when the player left";
    synthetic::Focus(loop_->window(), true);
    Frame();  // reads the return
    Frame();
    EXPECT_GT(t->time().UnscaledNow(), before);
    EXPECT_LT(t->time().UnscaledNow(), before + 0.2) << "the time away counted as game time";
}

// A script means in a window what it means headless: its joystick holds until its next event,
// and its movement keys walk, while the real keyboard and gamepad rest.
class ScriptInWindow : public WindowEvents {
protected:
    // The script is parsed before Open because Open already runs a frame, and that frame's
    // callback dereferences script_. If parsing fails, the assertion returns before a window is
    // opened.
    void SetUp() override {
        std::string error;
        script_ = platform::ScriptedInput::Parse(testing_support::kWalkScript, "walk.json", &error);
        ASSERT_TRUE(script_) << error;
        // Frames are counted from the first one the script sees.
        WindowEvents::Open([this](platform::Engine& engine) { script_->Apply(frame_++, engine.input()); });
    }
    std::optional<platform::ScriptedInput> script_;
    std::int64_t frame_ = 0;
};

TEST_F(ScriptInWindow, TheScriptsJoystickHoldsAndItsMovementKeysWalk) {
    // SetUp's own frame was the script's frame 0.
    for (std::int64_t frame = 1; frame < testing_support::kWalkScriptFrames; ++frame) {
        // Frame n of this loop applies the script's frame n. The direction is compared on every
        // frame, also on those without an event of their own, which is what proves that the
        // joystick holds.
        Frame();
        EXPECT_EQ(input().joystickDirection(), testing_support::WalkScriptDirection(frame))
            << "frame " << frame;
    }
}

}  // namespace

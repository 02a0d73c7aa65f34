// Desktop events into game input through the window (under xvfb-run, see GlTestMain.cpp).

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/window/SyntheticEvents.h"
#include "platform/window/Window.h"

namespace {

namespace synthetic = platform::synthetic;

class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("PAINTCREW_UNDER_XVFB"))
            GTEST_SKIP() << "xvfb-run is not installed: these tests open a window on a virtual X server";
        platform::WindowOptions options;
        options.width = 200;
        options.height = 300;
        std::string error;
        window_ = platform::Window::Open(options, &error);
        ASSERT_TRUE(window_) << error;
        Frame();  // the desktop's own events of a new window
    }
    // One frame's worth of events, as the engine takes them.
    void Frame() {
        input_.BeginFrame();
        window_->PollEvents(input_);
    }

    std::unique_ptr<platform::Window> window_;
    platform::Input input_;
};

TEST_F(WindowEvents, KeysArriveByNameAndArrowsOrWasdSteerTheJoystick) {
    ASSERT_TRUE(synthetic::Key("Space", true));
    ASSERT_TRUE(synthetic::Key("W", true));
    ASSERT_TRUE(synthetic::Key("Right", true));
    Frame();
    EXPECT_TRUE(input_.GetKeyDown("Space"));
    EXPECT_TRUE(input_.GetKey("Space"));
    EXPECT_NEAR(input_.joystickDirection().x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(input_.joystickDirection().y, std::sqrt(0.5f), 1e-5f);

    synthetic::Key("Space", false);
    synthetic::Key("W", false);
    Frame();
    EXPECT_TRUE(input_.GetKeyUp("Space"));
    EXPECT_FALSE(input_.GetKey("Space"));
    EXPECT_EQ(input_.joystickDirection(), glm::vec2(1.0f, 0.0f));
    synthetic::Key("Right", false);
    Frame();
    EXPECT_EQ(input_.joystickDirection(), glm::vec2(0.0f));
}

TEST_F(WindowEvents, TheMouseIsTouchZeroInPixelsCountedFromTheBottom) {
    const float scale = window_->pixelsPerPoint();
    const float height = static_cast<float>(window_->drawableSize().height);
    synthetic::MouseButton(*window_, {30, 40}, true);
    Frame();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touches()[0].id, 0);
    EXPECT_EQ(input_.touches()[0].phase, platform::TouchPhase::Began);
    EXPECT_EQ(input_.touches()[0].position, glm::vec2(30 * scale, height - 40 * scale));

    synthetic::MouseMove(*window_, {50, 40});
    Frame();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touches()[0].phase, platform::TouchPhase::Moved);
    EXPECT_EQ(input_.touches()[0].deltaPosition, glm::vec2(20 * scale, 0.0f));

    synthetic::MouseButton(*window_, {50, 40}, false);
    Frame();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touches()[0].phase, platform::TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input_.touchCount(), 0);
    // A mouse that only hovers touches nothing.
    synthetic::MouseMove(*window_, {60, 60});
    Frame();
    EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(WindowEvents, F11SwitchesFullscreenInsteadOfReachingTheGame) {
    ASSERT_FALSE(window_->fullscreen());
    synthetic::Key("F11", true);
    Frame();
    EXPECT_FALSE(input_.GetKeyDown("F11"));
    EXPECT_TRUE(window_->fullscreen());
    synthetic::Key("F11", false);
    synthetic::Key("F11", true);
    Frame();
    EXPECT_FALSE(window_->fullscreen());
}

TEST_F(WindowEvents, TheCloseButtonAsksTheRunToEnd) {
    EXPECT_FALSE(window_->closeRequested());
    synthetic::CloseRequest(*window_);
    Frame();
    EXPECT_TRUE(window_->closeRequested());
}

}  // namespace

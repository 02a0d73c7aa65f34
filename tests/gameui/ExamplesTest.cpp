// The input examples: the touch's events in the log, the horizontal drag control, and each
// gesture shown as a screen message that replaces the one before.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/input/ControlHandlingExample.h"
#include "game/input/GestureExample.h"
#include "game/input/GestureHandler.h"
#include "game/input/InputExample.h"
#include "game/input/InputHandler.h"
#include "game/ui/CanvasHandler.h"
#include "platform/core/Log.h"
#include "tests/gameui/UiTestSupport.h"
#include "tests/input/TouchFeed.h"

using platform::SceneObject;
using testing_support::TestEngine;
using testing_support::TouchFeed;

namespace {

// Each test adds one example component to a world that already has an input handler, runs a frame
// to start it, then feeds touches or fires gesture events and reads the outcome from the log, the
// dragged object or the canvas. Input is queued first and takes effect in the next frame, so
// feeding and running frames must alternate.
class ExamplesTest : public ::testing::Test {
protected:
    ExamplesTest() { t.world().CreateObject("Input").AddComponent<game::InputHandler>(); }

    TestEngine t{gameui_test::UiContent()};
    TouchFeed feed{t.engine()};
};

TEST_F(ExamplesTest, TheInputExampleLogsTheMovementAndEachStateOfATouch) {
    t.world().CreateObject("Log").AddComponent<game::InputExample>();
    t.Frame();
    // Capturing begins after the idle first frame, so the list opens with the touch itself.
    platform::LogCapture log;
    feed.Down({100, 100});
    t.Frame();
    feed.Move({130, 90});
    t.Frame();
    feed.Up({130, 90});
    t.Frame();  // the finger lifts during this frame: still a touch
    t.Frames(2);
    std::vector<std::string> lines;
    for (const platform::LogLine& line : log.Lines())
        lines.push_back(line.text);
    // Frame by frame: the press gives the start; the move gives the difference (130 - 100, 90 -
    // 100) = (30, -10) and a hold; the lifting frame gives one more hold; the two frames after it
    // give the release and then no touch.
    EXPECT_EQ(lines, (std::vector<std::string>{"Started Touch", "(30, -10)", "Holding Touch", "Holding Touch",
                                               "Released Touch", "No Touch"}));
}

TEST_F(ExamplesTest, TheDragControlMovesAgainstTheFingerScaledToTheReferenceWidth) {
    SceneObject& block = t.world().CreateObject("Block");
    auto* control = block.AddComponent<game::ControlHandlingExample>();
    control->moveObject = true;
    t.Frame();
    EXPECT_FLOAT_EQ(control->sceenCoef, 2.0f) << "1080 over a 540-pixel screen";
    feed.Down({100, 100});
    t.Frame();
    feed.Move({150, 100});
    t.Frame();
    // 50 pixels to the right become -50 * 0.02 * 2 = -2, so the block moves left.
    EXPECT_FLOAT_EQ(control->xAmount, -50.0f * 0.02f * 2.0f);
    EXPECT_FLOAT_EQ(block.localPosition().x, control->xAmount);
    // The drag is used up once applied; a leftover would move the block again in the next frame.
    EXPECT_EQ(control->xDragAmount, 0.0f);

    control->isActive = false;
    feed.Move({200, 100});
    t.Frame();
    EXPECT_FLOAT_EQ(control->xAmount, -2.0f) << "switched off, drags are dropped";
    // Switching on again must not catch up on the 50 pixels dragged meanwhile, so the amount stays
    // at -2.
    control->isActive = true;
    t.Frame();
    EXPECT_FLOAT_EQ(control->xAmount, -2.0f);
}

TEST_F(ExamplesTest, EachGestureReplacesTheScreenMessageWithItsName) {
    SceneObject& canvas = gameui_test::ScreenCanvas(t.world());
    auto* handler = canvas.AddComponent<game::CanvasHandler>();
    SceneObject& point = gameui_test::Element(t.world(), "Message point", canvas, {400, 200});
    handler->UIMessagePoint = &point;
    handler->messageUI = gameui_test::LoadTemplate(t, "ScreenMessage");
    t.world().CreateObject("Gestures").AddComponent<game::GestureExample>();
    t.Frame();
    const std::vector<std::pair<game::GestureType, std::string>> cases{
        {game::GestureType::SWIPELEFT, "SWIPE LEFT"},
        {game::GestureType::SWIPERIGHT, "SWIPE RIGHT"},
        {game::GestureType::SWIPEUP, "SWIPE UP"},
        {game::GestureType::SWIPEDOWN, "SWIPE DOWN"},
        {game::GestureType::TAP, "TAP"}};
    for (const auto& [gesture, text] : cases) {
        // The event is fired directly, so the test depends on no touch being recognised as a
        // gesture.
        game::GestureHandler::EventFor(gesture).Fire();
        t.Frame();
        // Exactly one child means the message of the gesture before is already gone after a single
        // frame.
        ASSERT_EQ(point.children().size(), 1u) << text;
        SceneObject* message = point.children().front();
        EXPECT_EQ(message->GetComponent<platform::Text>()->text, text);
        // Starts a quarter of the point's height up and drifts to 0.3 of it.
        t.RunFor(0.35f);
        const glm::vec2 at = message->GetComponent<platform::RectTransform>()->anchoredPosition;
        EXPECT_NEAR(at.x, 0.0f, 1e-4f) << text;
        // 0.3 of the point's height of 200 is 60, up from the 50 it started at.
        EXPECT_NEAR(at.y, 60.0f, 1e-4f) << text;
    }
}

}  // namespace

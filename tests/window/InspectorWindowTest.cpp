// The inspector in a real window (under xvfb-run, see GlTestMain.cpp): F1 opens it, a click on
// the scene tree selects an object, a click on a field's widget changes the component, and the
// clicks never reach the game.

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "game/ui/CanvasHandler.h"
#include "platform/gfx/PngFile.h"
#include "platform/input/Input.h"
#include "platform/inspector/Inspector.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/ui/Widgets.h"
#include "platform/window/SyntheticEvents.h"
#include "platform/window/Window.h"
#include "platform/window/WindowLoop.h"
#include "tests/support/TestEngine.h"
#include "tests/window/support/Pixels.h"

namespace {

namespace synthetic = platform::synthetic;

// A component with one field of each of several types, so the inspector has something to show and
// edit without relying on a game component.
class InspectorProbe final : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "InspectorProbe";
    // The names given here matter to the tests: the panel's items are looked up as "field", the
    // type name and the field name, as in "field InspectorProbe.painted".
    static void Describe(platform::TypeBuilder<InspectorProbe>& type) {
        type.Field("painted", &InspectorProbe::painted)
            .Field("coats", &InspectorProbe::coats)
            .Field("speed", &InspectorProbe::speed)
            .Field("colour", &InspectorProbe::colour)
            .Field("label", &InspectorProbe::label);
    }
    // Starts false, so a single click on its widget has to turn it true.
    bool painted = false;
    std::int32_t coats = 2;
    float speed = 1.5f;
    glm::vec4 colour{0.9f, 0.4f, 0.2f, 1.0f};
    std::string label = "north wall";
};

// A window run of the engine at the phone-shaped default size.
std::unique_ptr<platform::WindowLoop> OpenLoop(platform::Engine& engine) {
    platform::WindowLoopOptions options;
    // Frames then need not wait for a display's refresh.
    options.window.vsync = false;
    std::string error;
    std::unique_ptr<platform::WindowLoop> loop = platform::WindowLoop::Open(options, &error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded and
    // null returned; callers must check for it.
    EXPECT_TRUE(loop) << error;
    if (loop && !loop->Attach(engine, nullptr, &error)) {
        ADD_FAILURE() << error;
        loop.reset();
    }
    return loop;
}

class InspectorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("PAINTCREW_UNDER_XVFB"))
            GTEST_SKIP() << "xvfb-run is not installed: these tests open a window on a virtual X server";
        loop_ = OpenLoop(t.engine());
        ASSERT_TRUE(loop_);
        ASSERT_NE(loop_->inspector(), nullptr);
        // Runs one frame before the test body, so each test starts with a loop that has already
        // drawn.
        Frame();
    }
    void Frame() { loop_->RunFrame(t.engine()); }
    platform::Inspector& inspector() { return *loop_->inspector(); }
    // A left click at the middle of an item the panel drew, pressed in one frame and released
    // in the next; false when the panel has no such item.
    bool Click(const std::string& item) {
        const std::optional<platform::InspectorRect> rect = inspector().ItemRect(item);
        if (!rect)
            return false;
        // Item rectangles are in pixels while mouse events are in window points. With 2 pixels to
        // a point, a centre at (300, 80) is clicked at (150, 40).
        const glm::vec2 at = rect->Centre() / loop_->window().pixelsPerPoint();
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        // The pointer is moved first, so the press arrives with the mouse already over the item.
        synthetic::Push(platform::MouseMotionEvent(x, y));
        synthetic::Push(platform::MouseButtonEvent(true, x, y));
        Frame();
        // Sampled after the press frame and again after the release, so a touch leaking to the
        // game in either one is counted.
        touchesSeen_ += t->input().touchCount();
        synthetic::Push(platform::MouseButtonEvent(false, x, y));
        Frame();
        touchesSeen_ += t->input().touchCount();
        return true;
    }
    void PressF1() {
        synthetic::Push(platform::KeyEvent("F1", true));
        Frame();
        // The key that opens the panel must not show up in the game's own input.
        EXPECT_FALSE(t->input().GetKeyDown("F1"));
        synthetic::Push(platform::KeyEvent("F1", false));
        Frame();
    }

    // Declared before loop_, so the loop is destroyed first, while the engine it was attached to
    // still exists.
    testing_support::TestEngine t;
    std::unique_ptr<platform::WindowLoop> loop_;
    int touchesSeen_ = 0;
};

TEST_F(InspectorWindow, F1OpensItAndAClickOnAFieldChangesTheComponentNotTheGame) {
    platform::SceneObject& house = t.world().CreateObject("House");
    platform::SceneObject& wall = t.world().CreateObject("Wall", &house);
    InspectorProbe* probe = wall.AddComponent<InspectorProbe>();
    t.world().CreateObject("Ladder", &house);
    t.world().CreateObject("Sun");
    t->store().SetInt("Coins", 120);
    t->store().SetString("LastJob", "Job2");
    Frame();

    EXPECT_FALSE(inspector().open());
    // A closed inspector has no item rectangles, so ItemRect comes back empty.
    EXPECT_FALSE(inspector().ItemRect("panel"));
    PressF1();
    ASSERT_TRUE(inspector().open());
    ASSERT_TRUE(inspector().ItemRect("panel"));

    // The tree shows the roots; a click on House's arrow side would open it, a click on its
    // name selects it. Open it through its row, then pick the wall.
    ASSERT_TRUE(Click("object House"));
    EXPECT_EQ(inspector().selected(), &house);
    EXPECT_FALSE(inspector().ItemRect("object House/Wall")) << "a row opens on its arrow only";

    // The Sun begins active, so one click on its box must switch it off.
    ASSERT_TRUE(Click("active Sun"));
    EXPECT_FALSE(t.world().FindByPath("Sun")->activeSelf());

    // Selected from code because House's row is still closed and the wall has no row to click.
    inspector().Select(&wall);
    // The wall's fields must be drawn once before Click can find their rectangles.
    Frame();
    ASSERT_FALSE(probe->painted);
    ASSERT_TRUE(Click("field InspectorProbe.painted"));
    EXPECT_TRUE(probe->painted);
    // Covers all three clicks made so far, on the row, the active box and the field.
    EXPECT_EQ(touchesSeen_, 0) << "a click on the panel reached the game";

    const std::filesystem::path shot = std::filesystem::path(WINDOW_ARTEFACTS) / "inspector-open.png";
    std::filesystem::create_directories(shot.parent_path());
    // framesRun() names the frame that the next Frame() call runs, so the picture can be checked
    // straight after it.
    loop_->RequestScreenshot({loop_->framesRun(), shot});
    Frame();
    ASSERT_TRUE(loop_->screenshots().back().taken);
    std::string error;
    const std::optional<platform::gfx::Image> image = platform::gfx::ReadPng(shot, &error);
    ASSERT_TRUE(image) << error;
    // The panel is drawn: its dark background over the test scene's plain clear colour.
    const platform::InspectorRect panel = *inspector().ItemRect("panel");
    // Turns the panel's pixel edge into the fraction Share expects, capped at 1 in case the panel
    // reaches past the picture. An edge at 270 of 540 gives 0.5.
    const double right = std::min(1.0, panel.max.x / static_cast<double>(image->width));
    const double bottom = std::min(1.0, panel.max.y / static_cast<double>(image->height));
    EXPECT_GT(window_test::Share(*image, 0.0, 0.0, right, bottom,
                                 [](int r, int g, int b) { return r < 80 && g < 80 && b < 90; }),
              0.5);

    PressF1();
    EXPECT_FALSE(inspector().open());
    // Closed, a click where the panel was is the game's again.
    const glm::vec2 at = panel.Centre() / loop_->window().pixelsPerPoint();
    // Uses the rectangle copied before closing, as the panel no longer reports one. The button is
    // only pressed, so the touch is still held when counted.
    synthetic::Push(platform::MouseButtonEvent(true, static_cast<int>(at.x), static_cast<int>(at.y)));
    Frame();
    // Also shows that synthetic clicks do reach the game, so the zero counted earlier was the
    // panel's doing.
    EXPECT_EQ(t->input().touchCount(), 1);
}

TEST_F(InspectorWindow, TheGameTogglesItThroughThePlatform) {
    EXPECT_TRUE(platform::ToggleInspector(t.engine()));
    // The checks follow a full frame, since the panel's rectangles exist only once it has been
    // drawn.
    Frame();
    EXPECT_TRUE(inspector().open());
    EXPECT_TRUE(inspector().ItemRect("panel"));
    EXPECT_TRUE(platform::ToggleInspector(t.engine()));
    Frame();
    EXPECT_FALSE(inspector().ItemRect("panel"));
}

TEST(InspectorFromTheGame, TheDebugPanelsButtonOpensIt) {
    if (!std::getenv("PAINTCREW_UNDER_XVFB"))
        GTEST_SKIP() << "xvfb-run is not installed: this test opens a window on a virtual X server";
    // This test needs the game's own content for the canvas template, so it builds its engine
    // itself and repeats the display check.
    testing_support::TestEngine t(testing_support::GameContentOptions());
    std::unique_ptr<platform::WindowLoop> loop = OpenLoop(t.engine());
    ASSERT_TRUE(loop);
    platform::SceneObject* canvas = t.world().Instantiate(testing_support::LoadTemplate(t, "ui/GameCanvas"));
    ASSERT_NE(canvas, nullptr);
    loop->RunFrame(t.engine());
    platform::SceneObject* debugButton = t.world().FindByPath("GameCanvas/DebugPanel/InspectorButton");
    ASSERT_NE(debugButton, nullptr);
    auto* button = debugButton->GetComponent<platform::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(debugButton->activeInHierarchy()) << "the debug panel starts hidden";
    auto* handler = canvas->GetComponent<game::CanvasHandler>();
    ASSERT_NE(handler, nullptr);
    // The button sits in the hidden debug panel and can be used only once that is shown.
    handler->ToggleDebug();
    ASSERT_TRUE(button->IsInteractable());

    // Calls the button directly, with no mouse event, so this tests the button's wiring to the
    // inspector and not the hit testing.
    button->Click();
    loop->RunFrame(t.engine());
    EXPECT_TRUE(loop->inspector()->open());
    EXPECT_TRUE(loop->inspector()->ItemRect("panel"));
    // The same button closes it again, which shows that it toggles.
    button->Click();
    loop->RunFrame(t.engine());
    EXPECT_FALSE(loop->inspector()->open());
}

}  // namespace

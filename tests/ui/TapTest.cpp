// Taps on buttons: a touch that begins and ends on the same interactable button clicks it;
// drags off it, disabled buttons and covered buttons do not click. Sliders follow a drag.

#include <gtest/gtest.h>

#include "tests/support/TestEngine.h"
#include "tests/support/alloc/CountingAllocator.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using platform::Button;
using platform::Image;
using testing_support::TestEngine;
using ui_test::Fingers;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

// The centre of a 540 x 960 screen, where the canvas scale is 1. The 240 x 96 button covers
// 150..390 by 432..528, so the second point lies well above it.
constexpr glm::vec2 kOnButton{270.0f, 480.0f};
constexpr glm::vec2 kBesideButton{270.0f, 700.0f};

class Tap : public ::testing::Test {
protected:
    Tap()
        : canvas(MakeCanvas(t.world())),
          object(MakeRect(t.world(), canvas, "Play",
                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 96}})),
          image(object.AddComponent<Image>()),
          button(object.AddComponent<Button>()),
          fingers(t.engine()) {
        button->onClick.AddListener([this] { ++clicks; });
        // One frame passes with the button in place before a test sends its first touch.
        t.Frame();
    }

    // Members are built in this order, whatever the initialiser list says: the engine has to come
    // first because the canvas is made in its world, and the object before the components added to
    // it.
    TestEngine t;
    platform::SceneObject& canvas;
    platform::SceneObject& object;
    Image* image;
    Button* button;
    Fingers fingers;
    int clicks = 0;
};

TEST_F(Tap, DownAndUpOnTheButtonClicksOnceAndPressesWhileHeld) {
    fingers.Down(kOnButton);
    t.Frame();
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(clicks, 0);
    t.Frames(5);  // held still
    EXPECT_TRUE(button->pressed());
    // Six frames of holding must have visibly shrunk the button, and the easing must not overshoot
    // the target scale.
    EXPECT_LT(button->pressAnimation(), 0.95f);  // shrunk towards pressedScale
    EXPECT_GE(button->pressAnimation(), button->pressedScale);

    // A few pixels away from where the finger went down but still inside the button: a tap need
    // not end on the same point.
    fingers.Up(kOnButton + glm::vec2(10.0f, 5.0f));
    t.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());
    // Time enough to ease back to full size, and to catch a click that fires again in later
    // frames.
    t.Frames(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(button->pressAnimation(), 1.0f, 1e-3f);
}

// Both events arrive in the same frame, so the button is never seen pressed between frames; the
// click must not depend on that.
TEST_F(Tap, DownAndUpWithinOneFrameIsATapToo) {
    fingers.Down(kOnButton);
    fingers.Up(kOnButton);
    t.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());
}

TEST_F(Tap, ADragThatLeavesTheButtonDoesNotClick) {
    fingers.Down(kOnButton);
    t.Frame();
    fingers.Move(kBesideButton);
    t.Frame();
    EXPECT_FALSE(button->pressed());  // released look while the finger is off it
    fingers.Up(kBesideButton);
    t.Frame();
    EXPECT_EQ(clicks, 0);
}

// Leaving only suspends the press. The touch still belongs to the button, so coming back presses
// it again and lifting there clicks.
TEST_F(Tap, ADragThatComesBackBeforeLiftingClicks) {
    fingers.Down(kOnButton);
    t.Frame();
    fingers.Move(kBesideButton);
    t.Frame();
    fingers.Move(kOnButton);
    t.Frame();
    EXPECT_TRUE(button->pressed());
    fingers.Up(kOnButton);
    t.Frame();
    EXPECT_EQ(clicks, 1);
}

// Where the touch began decides: sliding onto the button neither presses it nor clicks on lifting.
TEST_F(Tap, ATouchThatBeganElsewhereDoesNotClick) {
    fingers.Down(kBesideButton);
    t.Frame();
    fingers.Move(kOnButton);
    t.Frame();
    EXPECT_FALSE(button->pressed());
    fingers.Up(kOnButton);
    t.Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Tap, ANonInteractableButtonBlocksButNeverPressesOrClicks) {
    // The order matters. The first pass uses the button's own flag and sets it back at the end;
    // the second adds a canvas group that is never removed, with the button's flag true again, so
    // each pass has just one cause for the refusal.
    for (bool groupForbids : {false, true}) {
        SCOPED_TRACE(groupForbids ? "a canvas group forbids input" : "the button's own flag");
        if (groupForbids)
            canvas.AddComponent<platform::CanvasGroup>()->interactable = false;
        else
            button->interactable = false;
        t.Frame();
        // A disabled button still counts as interface under the finger, so the touch does not fall
        // through to whatever is behind.
        EXPECT_TRUE(t->ui().IsPointerOverUi(kOnButton));
        fingers.Down(kOnButton);
        t.Frame();
        EXPECT_FALSE(button->pressed());
        fingers.Up(kOnButton);
        t.Frame();
        button->Click();  // a direct call obeys the same rule
        EXPECT_EQ(clicks, 0);
        button->interactable = true;
    }
}

TEST_F(Tap, ATapOnAChildOfTheButtonClicksTheButton) {
    auto& label = MakeRect(t.world(), object, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    label.AddComponent<Image>();
    // With the button's own image out of the hit test, only the label can take the touch, so the
    // click has to find its way from the child up to the button.
    image->raycastTarget = false;
    t.Frame();
    fingers.Down(kOnButton);
    fingers.Up(kOnButton);
    t.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Tap, ACoveredButtonDoesNotClick) {
    // A later sibling lies on top; so does anything on a canvas of a higher sorting order, even
    // one that became active earlier.
    auto& cover = MakeRect(t.world(), canvas, "Cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The cover has an image and no button: it takes the touch and nothing handles it, while the
    // button below gets no click.
    cover.AddComponent<Image>();
    t.Frame();
    fingers.Down(kOnButton);
    fingers.Up(kOnButton);
    t.Frame();
    EXPECT_EQ(clicks, 0);

    // The cover goes away first, so that the overlay alone can stop the next tap.
    cover.SetActive(false);
    auto& overlay = MakeCanvas(t.world(), "Overlay");
    overlay.GetComponent<platform::Canvas>()->sortingOrder = 5;
    MakeRect(t.world(), overlay, "Dim", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).AddComponent<Image>();
    canvas.GetComponent<platform::Canvas>()->SetEnabled(false);  // re-enabled: newer than the overlay
    canvas.GetComponent<platform::Canvas>()->SetEnabled(true);
    t.Frame();
    fingers.Down(kOnButton);
    fingers.Up(kOnButton);
    t.Frame();
    EXPECT_EQ(clicks, 0);

    // With both covers gone the same tap clicks. This shows that the zeros above came from the
    // covering and not from a button that had stopped working.
    overlay.SetActive(false);
    t.Frame();
    fingers.Down(kOnButton);
    fingers.Up(kOnButton);
    t.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Tap, AClickMayHideItsOwnPanel) {
    button->onClick.AddListener([this] { object.SetActive(false); });
    // Two fingers with their own ids hold the same button, and both lift in one frame, so the
    // second release is handled after the first click has already hidden the object.
    fingers.Down(kOnButton, 0);
    fingers.Down(kOnButton, 1);
    t.Frame();
    fingers.Up(kOnButton, 0);
    fingers.Up(kOnButton, 1);
    t.Frame();
    // Both fingers lifted on it, but the second click finds the button hidden by the first.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(object.activeSelf());
    t.Frame();
    // Nothing else on the canvas takes touches, so once the button is hidden the point is free
    // again.
    EXPECT_FALSE(t->ui().IsPointerOverUi(kOnButton));
}

TEST(SliderDrag, AnInteractableSliderFollowsTheFingerAcrossItsWidth) {
    TestEngine t;
    auto& canvas = MakeCanvas(t.world());
    auto& object =
        MakeRect(t.world(), canvas, "Volume", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 56}});
    auto* slider = object.AddComponent<platform::Slider>();
    slider->minValue = 10.0f;
    slider->maxValue = 20.0f;
    slider->value = 10.0f;
    Fingers fingers(t.engine());
    t.Frame();

    fingers.Down({170.0f, 480.0f});  // a quarter along: progress bars only show
    // Until interactable is set, the slider ignores touches and keeps its value.
    fingers.Up({170.0f, 480.0f});
    t.Frame();
    EXPECT_FLOAT_EQ(slider->value, 10.0f);

    slider->interactable = true;
    t.Frame();
    fingers.Down({170.0f, 480.0f});
    t.Frame();
    // At scale 1 the slider runs from x = 70 to 470, so 170 is 100 / 400 = 0.25 along, and 10 +
    // 0.25 * 10 = 12.5. Touching down is enough; no movement is needed.
    EXPECT_FLOAT_EQ(slider->value, 12.5f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
    // The drag stays with the slider although the finger has left it in both directions; the
    // position along it is limited to the end.
    fingers.Move({900.0f, 300.0f});  // far past the end, off the slider: clamped
    t.Frame();
    EXPECT_FLOAT_EQ(slider->value, 20.0f);
    fingers.Up({900.0f, 300.0f});
    t.Frame();
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
}

TEST(SliderValue, NormalizedValueIsClampedAndSafeForAnEmptyRange) {
    struct Case {
        float min, max, value, normalized;
    };
    // The share is (value - min) / (max - min), limited to 0..1. An empty range gives 0 in place
    // of dividing by zero. A reversed range works too: (2.5 - 10) / (0 - 10) = 0.75.
    for (const Case& c : {Case{0, 1, 0.4f, 0.4f}, Case{0, 1, 1.5f, 1.0f}, Case{0, 1, -2, 0.0f},
                          Case{-10, 10, 0, 0.5f}, Case{5, 5, 5, 0.0f}, Case{10, 0, 2.5f, 0.75f}}) {
        // A bare slider without object or engine: the share depends on its three numbers alone.
        platform::Slider slider;
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.value = c.value;
        EXPECT_FLOAT_EQ(slider.NormalizedValue(), c.normalized)
            << c.min << ".." << c.max << " at " << c.value;
    }
}

TEST(UiFrames, ASteadyFrameWithAHeldTouchAllocatesNothing) {
    TestEngine t;
    auto& canvas = MakeCanvas(t.world());
    // Rows are 16 units high and 18 apart, so fifty of them end at 898 and fit the 960 of the
    // screen. The touch at y = 100 lands on the sixth, which covers 90..106.
    for (int i = 0; i < 50; ++i) {
        auto& row = MakeRect(t.world(), canvas, "Row",
                             {{0, 0}, {1, 0}, {0.5f, 0}, {0, 18.0f * static_cast<float>(i)}, {0, 16}});
        row.AddComponent<Image>();
        row.AddComponent<Button>()->onClick.AddListener([] {});
        MakeRect(t.world(), row, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    }
    Fingers fingers(t.engine());
    fingers.Down({100.0f, 100.0f});
    t.Frames(3);
    float y = 100.0f;
    // The touch-down has been delivered by now. This feeder sends the moves straight to the input,
    // since Fingers would queue a std::function for each, and that may allocate and spoil the
    // count. It holds y by reference, so the loop steers the finger by assigning to y.
    t->SetInputFeeder([&y](platform::Engine& engine) { engine.input().TouchMove(0, {100.0f, y}); });
    // A few frames with the new feeder let buffers reach their size before counting starts.
    t.Frames(3);

    const std::uint64_t before = testing_support::AllocationCount();
    for (int frame = 0; frame < 100; ++frame) {
        // Sweeps from 100 to 490 in steps of 10 and starts over every 40 frames, so the held
        // finger crosses many rows and the hit test has real work to do.
        y = 100.0f + static_cast<float>(frame % 40) * 10.0f;
        t.Frame();
    }
    EXPECT_EQ(testing_support::AllocationCount() - before, 0u);
    EXPECT_TRUE(t->ui().IsPointerOverUi({100.0f, 100.0f}));
}

}  // namespace

// A run that draws nothing (headless) taps the same, without easing what only shows on screen.
TEST(TapUndrawn, ClicksAsInTheWindowAndLeavesThePressAnimationAlone) {
    testing_support::TestEngineOptions options;
    options.draws = false;
    TestEngine t(options);
    platform::SceneObject& canvas = MakeCanvas(t.world());
    platform::SceneObject& object =
        MakeRect(t.world(), canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 96}});
    object.AddComponent<Image>();
    auto* button = object.AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    Fingers fingers(t.engine());
    t.Frame();
    EXPECT_TRUE(t->ui().IsPointerOverUi(kOnButton));
    EXPECT_FALSE(t->ui().IsPointerOverUi(kBesideButton));

    fingers.Down(kOnButton);
    t.Frames(6);
    EXPECT_TRUE(button->pressed());
    // Compared exactly: without drawing the value must not be eased at all, whereas the drawn
    // button of the first Tap test has dropped below 0.95 after as many frames.
    EXPECT_EQ(button->pressAnimation(), 1.0f);
    fingers.Up(kOnButton);
    t.Frame();
    EXPECT_EQ(clicks, 1);
}

// "Is this pointer over the interface?": what takes input and what lets touches through.

#include <functional>

#include <ostream>

#include <gtest/gtest.h>

#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using platform::CanvasGroup;
using platform::Image;
using testing_support::TestEngine;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

// Asks the interface whether points and touches land on something that takes input. Each table row
// builds the same small scene, changes it, runs a frame and compares the answer at the middle of
// the screen, while a point near the corner must stay free in every row. The last test asks by
// touch id instead of by position.
constexpr glm::vec2 kCentre{270.0f, 480.0f};  // the middle of a 540 x 960 screen

// Canvas > Holder (stretched, with a canvas group) > Panel (a 200 x 200 image in the middle).
struct Scene {
    // Members are initialised in the order they are declared, and each step uses an earlier one:
    // the holder needs the canvas, the panel the holder, and the components their objects. Keep
    // the declarations in this order.
    explicit Scene(TestEngine& t)
        : canvas(MakeCanvas(t.world())),
          holder(MakeRect(t.world(), canvas, "Holder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})),
          panel(MakeRect(t.world(), holder, "Panel",
                         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}})),
          group(holder.AddComponent<CanvasGroup>()),
          image(panel.AddComponent<Image>()) {}
    // Refers to objects living in the engine's world, so a Scene must not outlive its TestEngine.
    platform::SceneObject& canvas;
    platform::SceneObject& holder;
    platform::SceneObject& panel;
    CanvasGroup* group;
    Image* image;
};

struct HitCase {
    const char* name;
    std::function<void(Scene&)> change;
    bool over;
    friend void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }
};

class HitTable : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTable, AnswersForTheMiddleOfTheScreen) {
    TestEngine t;
    Scene scene(t);
    // Applied before the first frame, so the scene is never run in its unchanged form.
    GetParam().change(scene);
    t.Frame();
    EXPECT_EQ(t->ui().IsPointerOverUi(kCentre), GetParam().over);
    // The panel covers x 170 to 370 and y 380 to 580. This point is still inside the stretched
    // holder, so it also shows that an element with only a canvas group takes no input.
    EXPECT_FALSE(t->ui().IsPointerOverUi({20.0f, 20.0f}));  // outside the panel
}

// Of the group's settings only blocksRaycasts lets touches through: with alpha 0 or interactable
// off, the panel still counts as interface.
INSTANTIATE_TEST_SUITE_P(
    Elements, HitTable,
    ::testing::Values(
        HitCase{"AVisibleImage", [](Scene&) {}, true},
        HitCase{"AnImageThatIsNoRaycastTarget", [](Scene& s) { s.image->raycastTarget = false; }, false},
        HitCase{"AnInactiveElement", [](Scene& s) { s.panel.SetActive(false); }, false},
        HitCase{"BelowAnInactiveParent", [](Scene& s) { s.holder.SetActive(false); }, false},
        HitCase{"ADisabledImage", [](Scene& s) { s.image->SetEnabled(false); }, false},
        HitCase{"InADisabledCanvas",
                [](Scene& s) { s.canvas.GetComponent<platform::Canvas>()->SetEnabled(false); }, false},
        HitCase{"BelowAGroupThatLetsTouchesThrough", [](Scene& s) { s.group->blocksRaycasts = false; },
                false},
        HitCase{"BelowADisabledGroup",
                [](Scene& s) {
                    s.group->blocksRaycasts = false;
                    // A disabled group loses its say, so the setting above has no effect and the
                    // panel is hit again.
                    s.group->SetEnabled(false);
                },
                true},
        HitCase{"BelowANonInteractableGroup", [](Scene& s) { s.group->interactable = false; }, true},
        HitCase{"BelowAnInvisibleGroup", [](Scene& s) { s.group->alpha = 0.0f; }, true},
        HitCase{"ScaledToNothing", [](Scene& s) { s.panel.SetLocalScale(glm::vec3(0.0f)); }, false},
        HitCase{"AButtonWithoutAnImage",
                [](Scene& s) {
                    // With the image off, only the button itself is left to take the pointer.
                    s.image->SetEnabled(false);
                    s.panel.AddComponent<platform::Button>();
                },
                true},
        HitCase{"ASliderThatOnlyShows",
                [](Scene& s) {
                    // The same arrangement with a slider just as it is created gives the opposite
                    // answer.
                    s.image->SetEnabled(false);
                    s.panel.AddComponent<platform::Slider>();
                },
                false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HitTest, TouchesAreAskedAboutById) {
    TestEngine t;
    Scene scene(t);
    ui_test::Fingers fingers(t.engine());
    // The ids do not start at zero, so they cannot be mistaken for positions in a list of touches.
    fingers.Down(kCentre, 3);
    fingers.Down({20.0f, 20.0f}, 4);
    t.Frame();
    EXPECT_TRUE(t->ui().IsTouchOverUi(3));
    EXPECT_FALSE(t->ui().IsTouchOverUi(4));
    EXPECT_FALSE(t->ui().IsTouchOverUi(7));  // no such touch

    fingers.Up(kCentre, 3);
    // The point is still over the panel; the answer changes because touch 3 has ended.
    t.Frames(2);
    EXPECT_FALSE(t->ui().IsTouchOverUi(3));
}

}  // namespace

// Layout of interface rectangles: anchors, pivots, stretching, nesting with scale, the canvas
// scale from density-independent units, and world-space canvases seen through the camera.

#include <ostream>

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using platform::RectTransform;
using platform::ScreenRect;
using testing_support::TestEngine;
using ui_test::MakeCanvas;
using ui_test::MakeRect;
using ui_test::Place;

// A thousandth of a pixel: expected edges are whole or computed pixels, while the actual ones come
// out of several float multiplications.
constexpr float kTolerance = 1e-3f;

// Checks the four edges one by one, so a failure tells which edge moved and by how much.
void ExpectRect(const ScreenRect& rect, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(rect.min.x, min.x, kTolerance);
    EXPECT_NEAR(rect.min.y, min.y, kTolerance);
    EXPECT_NEAR(rect.max.x, max.x, kTolerance);
    EXPECT_NEAR(rect.max.y, max.y, kTolerance);
}

struct LayoutCase {
    const char* name;
    Place place;
    glm::vec2 min;  // pixels on a 1080 x 1920 screen: the canvas is 540 x 960 units at scale 2
    glm::vec2 max;
    friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// The scale is checked before the rectangle: 1920 / 960 = 2. If both fail, look at the canvas
// scale first; if only the rectangle fails, the fault lies in anchors, pivot or offset.
TEST_P(LayoutTable, PlacesTheRectangleInsideTheCanvas) {
    const LayoutCase& c = GetParam();
    TestEngine t;
    t->screen() = {1080, 1920};
    auto& canvas = MakeCanvas(t.world());
    auto& element = MakeRect(t.world(), canvas, "Element", c.place);
    EXPECT_FLOAT_EQ(canvas.GetComponent<platform::Canvas>()->ScaleFactor(), 2.0f);
    ExpectRect(element.GetComponent<RectTransform>()->ScreenRectangle(), c.min, c.max);
}

// On an axis where the anchors differ, the size is added to the span between them; where they
// meet, it is the size itself. StretchedAndMoved: 540 - 100 = 440 units wide and 80 high, its
// bottom-centre pivot at (270, 30), so it runs from (50, 30) to (490, 110) units, which doubles to
// (100, 60) and (980, 220) pixels. StretchedWithMargins: 500 x 920 units about the centre leaves
// 20 units, or 40 pixels, on each side.
INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTable,
    ::testing::Values(
        LayoutCase{"Centred",
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
                   {440, 910},
                   {640, 1010}},
        LayoutCase{
            "BottomLeftWithOffset", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {20, 40}, {220, 140}},
        LayoutCase{
            "TopRightInset", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {860, 1800}, {1060, 1900}},
        LayoutCase{"PivotOnTheLeftEdge",
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 100}},
                   {540, 860},
                   {940, 1060}},
        LayoutCase{"StretchedWithMargins",
                   {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
                   {40, 40},
                   {1040, 1880}},
        LayoutCase{
            "TopBarStretchedAcross", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}}, {0, 1680}, {1080, 1920}},
        LayoutCase{
            "StretchedAndMoved", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-100, 80}}, {100, 60}, {980, 220}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Layout, NestedElementsFollowTheirParentAndItsScale) {
    TestEngine t;
    t->screen() = {1080, 1920};
    auto& canvas = MakeCanvas(t.world());
    auto& panel =
        MakeRect(t.world(), canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    auto& corner = MakeRect(t.world(), panel, "Corner", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {50, 50}});
    auto* cornerRect = corner.GetComponent<RectTransform>();
    // The panel spans (170, 380) to (370, 580) units. The corner hangs from its top-left at (170,
    // 580), 50 units each way, so it covers 170..220 by 530..580 units; doubled, that is the
    // expected rectangle.
    ExpectRect(cornerRect->ScreenRectangle(), {340, 1060}, {440, 1160});

    // Half scale on the panel shrinks it and its children about the panel's pivot.
    panel.SetLocalScale({0.5f, 0.5f, 1.0f});
    // 200 units at half scale are 100, still centred on (270, 480): 220..320 by 430..530 units.
    ExpectRect(panel.GetComponent<RectTransform>()->ScreenRectangle(), {440, 860}, {640, 1060});
    // The corner stays attached to the panel's top-left, now (220, 530) units, and its 50 units
    // shrink to 25, which is 50 pixels.
    ExpectRect(cornerRect->ScreenRectangle(), {440, 1010}, {490, 1060});
    // The size in units is the layout's, before scale.
    EXPECT_NEAR(cornerRect->RectSize().x, 50.0f, kTolerance);

    // A plain object in between covers its parent; its own scale applies too.
    auto& group = t.world().CreateObject("Group", &panel);
    // The group gets no RectTransform, so this covers a plain object in the middle of a chain of
    // rectangles.
    auto& inner = MakeRect(t.world(), group, "Inner", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 20}});
    group.SetLocalScale({2.0f, 2.0f, 1.0f});
    // The group's 2 cancels the panel's 0.5, so the group covers 170..370 by 380..580 units again
    // and the inner rectangle keeps its 20 units. Sitting in the bottom-right corner it spans
    // 350..370 by 380..400 units.
    ExpectRect(inner.GetComponent<RectTransform>()->ScreenRectangle(), {700, 760}, {740, 800});
}

TEST(Layout, SetScreenPositionPutsThePivotThereUnderAnyScale) {
    TestEngine t;
    t->screen() = {1080, 1920};
    auto& canvas = MakeCanvas(t.world());
    auto& panel =
        MakeRect(t.world(), canvas, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, -20}, {-100, -300}});
    // Different scales on the two axes, so that a mix-up of x and y, or a single scale used for
    // both, shows in the result.
    panel.SetLocalScale({0.75f, 1.5f, 1.0f});
    auto& coin = MakeRect(t.world(), panel, "Coin", {{0.2f, 0.9f}, {0.2f, 0.9f}, {0, 1}, {5, 5}, {40, 40}});
    auto* rect = coin.GetComponent<RectTransform>();
    // Setting has to run the layout backwards: through the canvas scale, the stretched and scaled
    // panel, the anchor and the pivot. Reading the position back alone could hide an error made
    // both ways, so the rectangle is checked against worked numbers as well: 40 units become 60
    // pixels across and 120 down.
    rect->SetScreenPosition({123.0f, 456.0f});
    EXPECT_NEAR(rect->ScreenPosition().x, 123.0f, kTolerance);
    EXPECT_NEAR(rect->ScreenPosition().y, 456.0f, kTolerance);
    // Pivot at the top-left: the rectangle hangs below and to the right of the point.
    ExpectRect(rect->ScreenRectangle(), {123.0f, 456.0f - 40 * 2 * 1.5f}, {123.0f + 40 * 2 * 0.75f, 456.0f});

    // Outside a canvas there is nothing to place it in.
    auto& loose = MakeRect(t.world(), t.world().CreateObject("Loose"), "Orphan", {});
    // The empty place still means 100 x 100 units, so the zero rectangle below comes from the
    // missing canvas and not from a zero size. The call must leave the anchored position as it
    // was.
    loose.GetComponent<RectTransform>()->SetScreenPosition({10, 10});
    EXPECT_EQ(loose.GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0.0f));
    ExpectRect(loose.GetComponent<RectTransform>()->ScreenRectangle(), {0, 0}, {0, 0});
}

TEST(Layout, ScreenCanvasesScaleWithTheScreenHeight) {
    TestEngine t;
    auto& canvas = MakeCanvas(t.world());
    auto* settings = canvas.GetComponent<platform::Canvas>();
    auto& button =
        MakeRect(t.world(), canvas, "Button", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {56, 56}});
    auto* rect = button.GetComponent<RectTransform>();
    // The screen changes after the canvas is built and no frame runs before the checks, so scale
    // and rectangles have to follow the current screen size when they are asked for.
    t->screen() = {540, 960};
    EXPECT_FLOAT_EQ(settings->ScaleFactor(), 1.0f);
    ExpectRect(rect->ScreenRectangle(), {242, 40}, {298, 96});
    t->screen() = {1440, 2880};  // the same button is as large on a denser phone
    EXPECT_FLOAT_EQ(settings->ScaleFactor(), 3.0f);
    // At scale 3 the screen is 480 units wide, so the centre lies at 240 and the button covers
    // 212..268 by 40..96 units. Only the height decides the scale: by width it would have been
    // 1440 / 540.
    ExpectRect(rect->ScreenRectangle(), {636, 120}, {804, 288});
    // A taller reference means smaller units: 2880 / 1920 = 1.5.
    settings->referenceHeight = 1920.0f;
    EXPECT_FLOAT_EQ(settings->ScaleFactor(), 1.5f);
}

TEST(Layout, WorldCanvasesSitAtTheirObjectAsTheCameraSeesIt) {
    TestEngine t;  // 540 x 960
    auto& eye = t.world().CreateObject("Eye");
    eye.SetTag("MainCamera");
    auto* camera = eye.AddComponent<platform::Camera>();
    eye.SetPosition({0.0f, 0.0f, -10.0f});  // looking along +z at the origin

    auto& label = MakeCanvas(t.world(), "Label");
    auto* canvas = label.GetComponent<platform::Canvas>();
    canvas->renderMode = platform::CanvasMode::WorldSpace;
    canvas->worldUnitsPerPixel = 0.01f;
    auto* own = label.AddComponent<RectTransform>();
    // The canvas object's own rectangle sets the size that the text stretches over: 100 x 50 units
    // at 0.01 are 1 x 0.5 world units.
    own->sizeDelta = {100.0f, 50.0f};
    auto& text = MakeRect(t.world(), label, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});

    // 960 pixels span 2 * 10 * tan(30 degrees) world units at that distance.
    const float pixelsPerWorldUnit = 960.0f / (20.0f * std::tan(glm::radians(camera->fieldOfView / 2.0f)));
    // Half the width in pixels. The height is half the width, so half the height is half of this,
    // as the rectangle below uses it.
    const float half = 50.0f * 0.01f * pixelsPerWorldUnit;
    EXPECT_NEAR(canvas->ScaleFactor(), 0.01f * pixelsPerWorldUnit, kTolerance);
    auto* rect = text.GetComponent<RectTransform>();
    ExpectRect(rect->ScreenRectangle(), {270 - half, 480 - half / 2}, {270 + half, 480 + half / 2});

    label.SetPosition({0.0f, 1.0f, 0.0f});
    // One world unit up at an unchanged distance lifts the centre by exactly the pixels of one
    // world unit.
    EXPECT_NEAR(rect->ScreenRectangle().center().y, 480.0f + pixelsPerWorldUnit, kTolerance);
    label.SetPosition({0.0f, 0.0f, 10.0f});  // twice as far: half the size
    // The full width was 2 * half at distance 10; at distance 20 it halves, which leaves half.
    EXPECT_NEAR(rect->ScreenRectangle().size().x, half, kTolerance);

    label.SetPosition({0.0f, 0.0f, -20.0f});  // behind the camera: nowhere
    EXPECT_EQ(rect->ScreenRectangle().size(), glm::vec2(0.0f));
    // Behind the camera the scale is exactly zero too, so code that divides by it must expect
    // that.
    EXPECT_EQ(canvas->ScaleFactor(), 0.0f);
}

}  // namespace

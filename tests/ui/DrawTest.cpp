// The interface drawn for real (Dear ImGui's OpenGL 3 backend in an offscreen context): shapes,
// fills, icons and text land where the layout puts them. Pictures are kept in the build folder.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOffscreen.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using platform::Image;
using platform::UiPicture;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

// Renders small interfaces into an offscreen picture and judges them by reading pixels back,
// either at chosen points or by counting those that differ from the background, the "ink". The
// tests build or load a scene, step at least one frame and then draw it, in most cases through a
// helper that also saves a PNG. Pictures and layout rectangles share their coordinates, with y
// growing upwards, so min.y is a lower edge. The background colour takes part in the checks: a
// point where nothing was drawn must still show it.
const glm::vec4 kBackground{0.2f, 0.4f, 0.8f, 1.0f};

// The GL driver keeps allocations for the life of the process; they are not ours to free, so
// the leak checker looks away while a GL context is in use. Rasterising on this thread keeps
// all of them inside that scope.
#if defined(__SANITIZE_ADDRESS__)
struct DriverScope {
    // Zero asks Mesa's software rasteriser for no worker threads. The final 0 leaves a value
    // already set in the environment alone.
    DriverScope() { setenv("LP_NUM_THREADS", "0", 0); }
    __lsan::ScopedDisabler disabler;
};
#else
// Empty, so that callers can declare the scope in either build; [[maybe_unused]] at those places
// keeps the compiler quiet.
struct DriverScope {};
#endif

// Draws the world as it stands, at the engine's current screen size, without stepping a frame, so
// callers run t.Frame() first. A failure is recorded against the running test and yields a default
// picture. The name becomes part of the PNG's file name, so each call needs its own.
UiPicture Draw(TestEngine& t, const std::string& name) {
    [[maybe_unused]] const DriverScope driver;
    std::string error;
    platform::UiRendererOptions options;
    options.contentDir = UI_TEST_DATA;
    std::optional<UiPicture> picture =
        platform::DrawUiOffscreen(t.world(), t->screen(), options, kBackground, &error);
    if (!picture) {
        ADD_FAILURE() << "no picture: " << error;
        return UiPicture{};
    }
    platform::WritePng(*picture, std::filesystem::path(UI_PICTURES) / ("ui_" + name + ".png"));
    return *picture;
}

::testing::AssertionResult Near(glm::vec4 actual, glm::vec4 expected, float tolerance = 0.03f) {
    // Each of red, green and blue is judged on its own and alpha is ignored. The default tolerance
    // of 0.03 is about 7.6 steps of an 8-bit channel.
    const glm::vec4 difference = glm::abs(actual - expected);
    if (difference.x <= tolerance && difference.y <= tolerance && difference.z <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Pixels inside the rectangle that are far from `colour`.
int CountUnlike(const UiPicture& picture, const platform::ScreenRect& rect, glm::vec4 colour) {
    int count = 0;
    // Edges are truncated and the upper ones excluded: a rectangle from x 20 to 520 covers columns
    // 20 to 519. Nothing is clipped to the picture, so the rectangle has to lie within it.
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y) {
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
            const glm::vec4 difference = glm::abs(picture.At(x, y) - colour);
            // Here the channel differences are summed. White on the background differs by 0.8 +
            // 0.6 + 0.2 = 1.6 and counts as ink, while an edge pixel blended with less than about
            // a fifth of white does not.
            if (difference.x + difference.y + difference.z > 0.3f)
                ++count;
        }
    }
    return count;
}

// Everything CountUnlike leaves out, so "near" means a summed difference of at most 0.3, looser
// than Near(). The area is exact for rectangles on whole pixels, such as 500 x 80 = 40000.
int CountNear(const UiPicture& picture, const platform::ScreenRect& rect, glm::vec4 colour) {
    const int all = static_cast<int>(rect.size().x) * static_cast<int>(rect.size().y);
    return all - CountUnlike(picture, rect, colour);
}

// The object must have a RectTransform. The result holds for the current layout only, so take it
// again after the canvas is rescaled.
platform::ScreenRect RectOf(platform::SceneObject& object) {
    return object.GetComponent<platform::RectTransform>()->ScreenRectangle();
}

TEST(Draw, ShapesAndFillsSitWhereTheLayoutPutsThem) {
    TestEngine t;
    auto& canvas = MakeCanvas(t.world());
    // The five pairs are anchor minimum, anchor maximum, pivot, position and size. This panel
    // hangs from the lower-left corner and covers x 40 to 240 and y 40 to 160.
    auto& panel = MakeRect(t.world(), canvas, "Panel", {{0, 0}, {0, 0}, {0, 0}, {40, 40}, {200, 120}});
    panel.AddComponent<Image>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
    auto& bar = MakeRect(t.world(), canvas, "Bar", {{0, 0}, {0, 0}, {0, 0}, {40, 300}, {400, 40}});
    auto* fill = bar.AddComponent<Image>();
    fill->color = {0.0f, 1.0f, 0.0f, 1.0f};
    fill->imageType = platform::ImageType::Filled;
    // A quarter of 400 is 100, so green runs from x 40 to 140: the sample at 60 falls inside it
    // and the one at 200 beyond it.
    fill->fillAmount = 0.25f;
    auto& dial = MakeRect(t.world(), canvas, "Dial", {{0, 0}, {0, 0}, {0, 0}, {300, 40}, {200, 200}});
    auto* pie = dial.AddComponent<Image>();
    pie->color = {1.0f, 1.0f, 0.0f, 1.0f};
    pie->imageType = platform::ImageType::Filled;
    pie->fillMethod = platform::FillMethod::Radial360;
    pie->fillAmount = 0.25f;  // the top-right quarter, clockwise from the top
    auto& faded = MakeRect(t.world(), canvas, "Faded", {{0, 0}, {0, 0}, {0, 0}, {40, 500}, {100, 100}});
    faded.AddComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 1.0f};
    // The group sits on the same object as the image and must fade that image too.
    faded.AddComponent<platform::CanvasGroup>()->alpha = 0.5f;
    t.Frame();

    const UiPicture picture = Draw(t, "shapes");
    // Stops the test before any pixel is sampled from a picture of the wrong size.
    ASSERT_EQ(picture.width, 540);
    EXPECT_TRUE(Near(picture.At(5, 5), kBackground));
    EXPECT_TRUE(Near(picture.At(140, 100), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(picture.At(245, 100), kBackground));  // just right of the panel
    EXPECT_TRUE(Near(picture.At(60, 320), {0, 1, 0, 1}));  // inside the first quarter of the bar
    EXPECT_TRUE(Near(picture.At(200, 320), kBackground));
    // The dial's centre is (400, 140). This point is in its top-right quarter, and the next two
    // are in the top-left and bottom-right quarters, which stay empty.
    EXPECT_TRUE(Near(picture.At(450, 190), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(picture.At(350, 190), kBackground));
    EXPECT_TRUE(Near(picture.At(450, 90), kBackground));
    // White at half opacity over the background: (0.2 + 1) / 2 = 0.6 for red, then 0.7 and 0.9.
    EXPECT_TRUE(Near(picture.At(90, 550), (kBackground + glm::vec4(1.0f)) * 0.5f));
}

TEST(Draw, AHeldButtonShrinksAndADisabledOneIsGrey) {
    TestEngine t;
    auto& canvas = MakeCanvas(t.world());
    auto& object =
        MakeRect(t.world(), canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}});
    object.AddComponent<Image>()->color = {1.0f, 0.5f, 0.0f, 1.0f};
    auto* button = object.AddComponent<platform::Button>();
    ui_test::Fingers fingers(t.engine());
    // The button spans x 120 to 420, so this point, x 125, lies just inside its left edge at rest
    // and is uncovered once the button shrinks by about 4 per cent.
    const glm::vec2 nearEdge{270.0f - 145.0f, 480.0f};
    t.Frame();
    EXPECT_TRUE(Near(Draw(t, "button_rest").At(125, 480), {1.0f, 0.5f, 0.0f, 1.0f}));

    fingers.Down({270.0f, 480.0f});
    // Several frames give the shrink time to move the edge past the sampled point.
    t.Frames(10);
    ASSERT_TRUE(button->pressed());
    EXPECT_TRUE(Near(Draw(t, "button_held").At(static_cast<int>(nearEdge.x), 480), kBackground));

    fingers.Up({270.0f, 480.0f});
    button->interactable = false;
    t.Frames(30);
    const glm::vec4 grey = Draw(t, "button_disabled").At(270, 480);
    // Being unlike orange is the point here, so the wider tolerance makes the check stricter: some
    // channel must be off by more than 0.1.
    EXPECT_FALSE(Near(grey, {1.0f, 0.5f, 0.0f, 1.0f}, 0.1f));
    // Red minus blue is 1.0 at rest and must fall below half of that.
    EXPECT_LT(std::abs(grey.x - grey.z), 0.5f);  // most of the orange is gone
}

TEST(Draw, TextInkFollowsFaceAlignmentAndColourTags) {
    TestEngine t;
    auto& canvas = MakeCanvas(t.world());
    // The lines are placed 100 apart and are 80 high, so their rectangles do not overlap and each
    // can be counted on its own.
    auto label = [&](const std::string& name, float y, const std::string& text, bool bold,
                     platform::TextAlignment alignment) -> platform::SceneObject& {
        auto& object = MakeRect(t.world(), canvas, name, {{0, 0}, {0, 0}, {0, 0}, {20, y}, {500, 80}});
        auto* words = object.AddComponent<platform::Text>();
        words->text = text;
        words->bold = bold;
        words->fontSize = 48.0f;
        words->alignment = alignment;
        return object;
    };
    auto& regular = label("Regular", 800, "LEVEL 12", false, platform::TextAlignment::Left);
    auto& bold = label("Bold", 700, "LEVEL 12", true, platform::TextAlignment::Left);
    auto& right = label("Right", 600, "LEVEL 12", true, platform::TextAlignment::Right);
    auto& tagged = label("Tagged", 500, "<color=#FF0000>RED</color>", true, platform::TextAlignment::Center);
    t.Frame();
    const UiPicture picture = Draw(t, "text");

    const auto leftHalf = [](platform::ScreenRect r) {
        return platform::ScreenRect{r.min, {r.center().x, r.max.y}};
    };
    const auto rightHalf = [](platform::ScreenRect r) {
        return platform::ScreenRect{{r.center().x, r.min.y}, r.max};
    };
    const int regularInk = CountUnlike(picture, RectOf(regular), kBackground);
    const int boldInk = CountUnlike(picture, RectOf(bold), kBackground);
    EXPECT_GT(regularInk, 500);
    // Integer arithmetic: with 1000 pixels of regular ink, bold needs more than 1100.
    EXPECT_GT(boldInk, regularInk * 11 / 10);  // the bold face is heavier
    EXPECT_GT(CountUnlike(picture, leftHalf(RectOf(regular)), kBackground), 400);
    // No ink at all in the far half is what tells left alignment from centred. It relies on "LEVEL
    // 12" at this size being narrower than half the rectangle, 250 pixels.
    EXPECT_EQ(CountUnlike(picture, rightHalf(RectOf(regular)), kBackground), 0);
    EXPECT_EQ(CountUnlike(picture, leftHalf(RectOf(right)), kBackground), 0);
    EXPECT_GT(CountUnlike(picture, rightHalf(RectOf(right)), kBackground), 400);
    const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_GT(CountNear(picture, RectOf(tagged), red), 200);
    // Zero is a fair demand: any blend of white and the background has a summed difference of 2.0
    // from red, far above the 0.3 limit.
    EXPECT_EQ(CountNear(picture, RectOf(bold), red), 0);  // white where untagged
}

TEST(Draw, AMobileScreenFromContent) {
    TestEngineOptions options;
    options.content = UI_TEST_DATA;
    // The scene has to load without the game's own component types.
    options.registerGameTypes = false;
    TestEngine t(options);
    ASSERT_TRUE(t->scenes().LoadNow(1));
    t.Frame();
    const UiPicture picture = Draw(t, "look");
    auto centre = [&](const std::string& path) {
        // The path must exist, as the result is dereferenced at once.
        const glm::vec2 c = RectOf(*t.world().FindByPath(path)).center();
        return picture.At(static_cast<int>(c.x), static_cast<int>(c.y));
    };
    const glm::vec4 coin = centre("Hud/TopBar/Money/Coin");
    EXPECT_GT(coin.x, 0.8f);  // gold
    EXPECT_GT(coin.y, 0.5f);
    EXPECT_LT(coin.z, 0.35f);
    // The green body of the raised button, between its lip and its gloss, away from the label.
    const platform::ScreenRect button = RectOf(*t.world().FindByPath("Hud/WinPanel/Continue"));
    EXPECT_TRUE(
        Near(picture.At(static_cast<int>(button.center().x) - 120, static_cast<int>(button.min.y) + 18),
             {0.298f, 0.78f, 0.408f, 1.0f}, 0.03f));
    // Its shadow darkens the panel just below it.
    const glm::vec4 below =
        picture.At(static_cast<int>(button.center().x), static_cast<int>(button.min.y) - 6);
    const float panelLeft = RectOf(*t.world().FindByPath("Hud/WinPanel")).min.x;
    // The reference pixel is at the same height as the shadow sample, so shading that changes from
    // top to bottom affects both alike. It lies 15 pixels in from the panel's left edge, away from
    // the button.
    const glm::vec4 panel = picture.At(static_cast<int>(panelLeft) + 15, static_cast<int>(button.min.y) - 6);
    EXPECT_LT(below.x + below.y + below.z, panel.x + panel.y + panel.z - 0.15f);
}

TEST(Draw, SpritesComeFromPngFilesAndAMissingOneIsAFlatShape) {
    TestEngine t;
    auto& canvas = MakeCanvas(t.world());
    auto sprite = [&](const std::string& name, float y, const std::string& file, bool keepAspect) {
        auto& object = MakeRect(t.world(), canvas, name, {{0, 0}, {0, 0}, {0, 0}, {40, y}, {200, 100}});
        auto* image = object.AddComponent<Image>();
        image->sprite = file;
        image->preserveAspect = keepAspect;
        // A white tint leaves a sprite's own colours as they are, and is also the colour the
        // missing sprite's flat shape must show.
        image->color = {1.0f, 1.0f, 1.0f, 1.0f};
        // Read before the first frame. It stays right because nothing later moves the object or
        // rescales the canvas.
        return RectOf(object);
    };
    const platform::ScreenRect stretched = sprite("Stretched", 700, "Halves", false);
    const platform::ScreenRect fitted = sprite("Fitted", 500, "Halves", true);
    const platform::ScreenRect missing = sprite("Missing", 300, "NoSuchSprite", false);
    t.Frame();
    // Must exist before the drawing, which is when the missing sprite is reported.
    platform::LogCapture log;
    const UiPicture picture = Draw(t, "sprites");
    const int y = static_cast<int>(stretched.center().y);
    EXPECT_TRUE(Near(picture.At(static_cast<int>(stretched.min.x) + 10, y), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(picture.At(static_cast<int>(stretched.max.x) - 10, y), {0, 1, 0, 1}));
    // Filtering at the very edge samples the sprite's own pixels, not its atlas neighbours.
    EXPECT_TRUE(Near(picture.At(static_cast<int>(stretched.min.x), y), {1, 0, 0, 1}, 0.05f));
    // The upper edge is exclusive: the rectangle runs from 40 to 240, so its last column is 239.
    EXPECT_TRUE(Near(picture.At(static_cast<int>(stretched.max.x) - 1, y), {0, 1, 0, 1}, 0.05f));
    // Kept square: 100 x 100 in the middle of the 200 x 100 rectangle.
    const int fy = static_cast<int>(fitted.center().y);
    // The square covers x 90 to 190 of a rectangle from 40 to 240, so 50 is in the empty margin,
    // 110 in the red half and 170 in the green.
    EXPECT_TRUE(Near(picture.At(static_cast<int>(fitted.min.x) + 10, fy), kBackground));
    EXPECT_TRUE(Near(picture.At(static_cast<int>(fitted.center().x) - 30, fy), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(picture.At(static_cast<int>(fitted.center().x) + 30, fy), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(picture.At(static_cast<int>(missing.center().x), static_cast<int>(missing.center().y)),
                     {1, 1, 1, 1}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "[ui] no sprite \"NoSuchSprite\""));
}

TEST(Draw, ADenserScreenDrawsTheSameInterfaceLarger) {
    // Text and icons are baked and drawn for the screen: twice the pixels a side, four times the ink.
    int ink[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        TestEngine t;
        // Set before the canvas is made and the frame is run, so nothing is laid out for another
        // size first.
        t->screen() = i == 0 ? platform::Screen{540, 960} : platform::Screen{1080, 1920};
        auto& canvas = MakeCanvas(t.world());
        auto& label = MakeRect(t.world(), canvas, "Label",
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}});
        auto* text = label.AddComponent<platform::Text>();
        text->text = "<b>1250</b> coins";
        text->fontSize = 40.0f;
        // At the smaller size the coin covers y 328 to 392 and the label 430 to 530, so the coin
        // adds nothing to the label's ink.
        auto& coin = MakeRect(t.world(), canvas, "Coin",
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {64, 64}});
        coin.AddComponent<Image>()->sprite = "Coin";
        t.Frame();
        const UiPicture picture = Draw(t, i == 0 ? "dense_1x" : "dense_2x");
        ink[i] = CountUnlike(picture, RectOf(label), kBackground);
        const glm::vec2 gold = RectOf(coin).center();
        EXPECT_GT(picture.At(static_cast<int>(gold.x), static_cast<int>(gold.y)).x, 0.8f);
    }
    EXPECT_GT(ink[0], 800);
    // Twice the width times twice the height is 4. The margin leaves room for soft glyph edges;
    // text left at its first size would give a ratio near 1.
    EXPECT_NEAR(static_cast<float>(ink[1]) / static_cast<float>(ink[0]), 4.0f, 0.6f);
}

TEST(Draw, TheTextIsRebakedWhenTheCanvasScaleChangesAndLongTextCanShrinkToFit) {
    TestEngine t;
    auto& canvas = MakeCanvas(t.world());
    auto& label =
        MakeRect(t.world(), canvas, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 60}});
    auto* text = label.AddComponent<platform::Text>();
    text->text = "GO";
    text->fontSize = 40.0f;
    auto& counter = MakeRect(t.world(), canvas, "Counter",
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {120, 50}});
    auto* amount = counter.AddComponent<platform::Text>();
    amount->text = "1234567890";
    amount->fontSize = 40.0f;
    t.Frame();

    // This test opens its own drawer instead of going through Draw(), so it needs its own scope.
    // Declared first, it is destroyed last and also covers the drawer's clean-up.
    [[maybe_unused]] const DriverScope driver;
    // Both pictures come from this one drawer, so glyphs baked for the first scale are already in
    // use when the scale changes.
    platform::UiOffscreenDrawer drawer;
    std::string error;
    platform::UiRendererOptions options;
    ASSERT_TRUE(drawer.Open(t->screen(), options, &error)) << error;
    auto inkOutside = [&](const UiPicture& picture, const platform::ScreenRect& rect) {
        // Adds 150 pixels on the left and right only. At the doubled scale the counter spans x 150
        // to 390, so the strips end exactly at 0 and 540, the edges of the screen; a wider margin
        // would leave the picture.
        const platform::ScreenRect wide{{rect.min.x - 150.0f, rect.min.y}, {rect.max.x + 150.0f, rect.max.y}};
        return CountUnlike(picture, wide, kBackground) - CountUnlike(picture, rect, kBackground);
    };
    drawer.Draw(t.world(), kBackground);
    const UiPicture small = drawer.Read();
    // Kept now because the scale change enlarges the label, and each picture has to be measured
    // with the rectangle it was drawn with.
    const platform::ScreenRect smallLabel = RectOf(label);
    EXPECT_GT(inkOutside(small, RectOf(counter)), 100);  // runs over its rectangle

    canvas.GetComponent<platform::Canvas>()->referenceHeight = 480.0f;  // everything twice as large
    amount->shrinkToFit = true;
    t.Frame();
    drawer.Draw(t.world(), kBackground);
    const UiPicture large = drawer.Read();
    platform::WritePng(large, std::filesystem::path(UI_PICTURES) / "ui_rebaked.png");
    const float ratio = static_cast<float>(CountUnlike(large, RectOf(label), kBackground)) /
                        static_cast<float>(CountUnlike(small, smallLabel, kBackground));
    EXPECT_NEAR(ratio, 4.0f, 0.6f);
    // The same digits that overflowed before must now stay inside. The next check makes sure they
    // have not simply disappeared.
    EXPECT_EQ(inkOutside(large, RectOf(counter)), 0);
    EXPECT_GT(CountUnlike(large, RectOf(counter), kBackground), 300);
}

TEST(Draw, AWorldCanvasIsDrawnWhereTheCameraSeesIt) {
    TestEngine t;
    auto& eye = t.world().CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<platform::Camera>();
    // Ten units back along z, unrotated, the camera faces the sign, which stands at z 0.
    eye.SetPosition({0.0f, 0.0f, -10.0f});
    auto& sign = MakeCanvas(t.world(), "Sign");
    sign.GetComponent<platform::Canvas>()->renderMode = platform::CanvasMode::WorldSpace;
    sign.AddComponent<platform::RectTransform>()->sizeDelta = {100.0f, 100.0f};
    // Anchors from corner to corner with zero extra size make the face fill the sign.
    auto& face = MakeRect(t.world(), sign, "Face", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    face.AddComponent<Image>()->color = {1.0f, 0.0f, 1.0f, 1.0f};
    sign.SetPosition({2.0f, 1.0f, 0.0f});
    t.Frame();
    const UiPicture picture = Draw(t, "world");
    const glm::vec2 at = RectOf(face).center();
    EXPECT_GT(at.x, 300.0f);  // right of and above the middle, as the sign is
    EXPECT_GT(at.y, 500.0f);
    EXPECT_TRUE(Near(picture.At(static_cast<int>(at.x), static_cast<int>(at.y)), {1, 0, 1, 1}));
    // The middle of the screen stays empty, so the sign was placed by projection and not laid over
    // the screen like an ordinary canvas.
    EXPECT_TRUE(Near(picture.At(270, 480), kBackground));
}

TEST(Draw, AMissingFontIsAStartUpErrorNamingThePackage) {
    // No engine or GL context is set up here, so the missing font has to be reported without
    // either.
    platform::UiRenderer renderer;
    platform::UiRendererOptions options;
    options.fontDir = "/nonexistent/fonts";
    std::string error;
    EXPECT_FALSE(renderer.Init(options, &error));
    EXPECT_NE(error.find("/nonexistent/fonts/Quicksand-Medium.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-quicksand"), std::string::npos) << error;
}

}  // namespace

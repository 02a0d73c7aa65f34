// The panels' small widgets: the stage bar's segments and fill, the stars that pulse and fill
// one after another, the fade that switches its object off, the frame-rate counter, the
// delayed button and the swipe hint.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/StarsManager.h"
#include "game/ui/UIButtonDelay.h"
#include "game/ui/UIFadeOut.h"
#include "game/ui/UIShowFPS.h"
#include "game/ui/UIStageProgressBar.h"
#include "game/ui/UISwipeAnimation.h"
#include "platform/ui/Widgets.h"
#include "tests/gameui/UiTestSupport.h"

using game::UIStageProgressBar;
using platform::SceneObject;
using testing_support::TestEngine;

namespace {

// Puts single widgets on a bare canvas and checks them at chosen moments or after direct calls.
// Widgets that read their settings when enabled are built on an object that is switched off,
// filled in and then switched on; the others are set up before their first frame. After that a
// test steps time or calls the widget and reads back sprites, scales, alpha, text or positions.
// The timed checks sit on both sides of a change, so they pin down when it happens without asking
// for an exact frame.
class PanelWidgets : public ::testing::Test {
protected:
    platform::TemplateRef Template(const std::string& name) {
        std::vector<platform::ContentError> errors;
        platform::TemplateRef loaded = t->content().LoadTemplate(name, t.world(), errors);
        EXPECT_TRUE(errors.empty()) << errors.front().ToString();
        return loaded;
    }
    // Makes a new stage bar on each call and leaves earlier ones in place. The object stays off
    // until the fields are set, so the bar does not come up with its defaults; the frame after
    // that lets it build and fill its segments.
    UIStageProgressBar& Bar(int count, float spacing, float fill = 0.0f) {
        SceneObject& object = gameui_test::Element(t.world(), "Stages", canvas, {300, 20});
        object.SetActive(false);
        auto* bar = object.AddComponent<UIStageProgressBar>();
        bar->barCount = count;
        bar->horizontalSpace = spacing;
        bar->barObject = Template("Segment");
        bar->barPieceEmpty = "Off";
        bar->barPieceFilled = "On";
        bar->fillRate = fill;
        object.SetActive(true);
        t.Frame();
        return *bar;
    }
    // Tells a filled segment by its sprite name alone, so it depends on the "On" that Bar assigns.
    static int Filled(const UIStageProgressBar& bar) {
        int n = 0;
        for (const auto& image : bar.bars)
            n += image->sprite == "On" ? 1 : 0;
        return n;
    }

    TestEngine t{gameui_test::UiContent()};
    // Built from the engine's world, so it has to stay below the engine in this list.
    SceneObject& canvas = gameui_test::ScreenCanvas(t.world());
};

struct LayoutCase {
    int count;
    float spacing;
    std::vector<float> xs;
};

// Segment i of n stands at (i - (n - 1) / 2) x spacing. With 4 segments 50 apart the first is at
// -1.5 x 50 = -75 and the last at 75; an odd count puts one on the anchor itself.
TEST_F(PanelWidgets, StageSegmentsAreCentredOnTheAnchor) {
    for (const LayoutCase& c :
         {LayoutCase{4, 50, {-75, -25, 25, 75}}, LayoutCase{5, 50, {-100, -50, 0, 50, 100}},
          LayoutCase{1, 30, {0}}, LayoutCase{2, 40, {-20, 20}}}) {
        UIStageProgressBar& bar = Bar(c.count, c.spacing);
        std::vector<float> xs;
        for (const auto& image : bar.bars) {
            xs.push_back(image->object().GetComponent<platform::RectTransform>()->anchoredPosition.x);
            EXPECT_EQ(image->object().parent(), &bar.object());
        }
        // An exact comparison works because these positions are whole numbers, which a float holds
        // without rounding.
        EXPECT_EQ(xs, c.xs) << c.count << " segments";
    }
}

TEST_F(PanelWidgets, StageFillCountsWholeSegmentsOfTheClampedFill) {
    UIStageProgressBar& bar = Bar(4, 50, 0.3f);
    EXPECT_EQ(Filled(bar), 1) << "the starting fill rate is shown";
    // The order goes up and down on one bar, so segments have to be emptied again as well as
    // filled.
    const std::vector<std::pair<float, int>> cases{{0.74f, 2}, {1.3f, 4}, {-1.0f, 0},
                                                   {0.25f, 1}, {0.0f, 0}, {1.0f, 4}};
    for (const auto& [fill, filled] : cases) {
        bar.UpdateBar(fill);
        EXPECT_EQ(Filled(bar), filled) << "fill " << fill;
    }
}

TEST_F(PanelWidgets, IncreaseByOneFillsASegmentAtATimeAndKeepsCountingPastFull) {
    UIStageProgressBar& bar = Bar(3, 50);
    for (int i = 1; i <= 4; ++i) {
        bar.IncreaseByOne();
        // Each call adds a third, which a float cannot hold exactly, yet the third call must still
        // show 3 full segments and not 2.
        EXPECT_EQ(Filled(bar), std::min(i, 3)) << i;
    }
    // The stored rate is not clamped: four calls leave 4/3 although the bar shows no more than its
    // 3 segments.
    EXPECT_NEAR(bar.fillRate, 4.0f / 3.0f, 1e-5f);
}

// Star i starts its pulse at i x 0.2 s and changes its sprite on the way, between 0.25 and 0.45 s
// after its own start. The checks follow from that: at 0.45 s the first is full and the second,
// 0.25 s into its pulse, is not.
TEST_F(PanelWidgets, StarsPulseAndFillOneAfterAnotherOnlyAsManyAsAsked) {
    SceneObject& row = gameui_test::Element(t.world(), "Stars", canvas);
    auto* stars = row.AddComponent<game::StarsManager>();
    stars->filledStar = "Full";
    for (int i = 0; i < 5; ++i) {
        SceneObject& star = gameui_test::Element(t.world(), "Star", row);
        stars->starImages.emplace_back(star.AddComponent<platform::Image>());
        stars->starImages.back()->sprite = "Empty";
    }
    t.Frame();
    stars->FillStars(3);
    // Copies the sprite names as they are at the moment of the call, so each check sees the
    // current state.
    auto sprites = [&] {
        std::vector<std::string> s;
        for (const auto& image : stars->starImages)
            s.push_back(image->sprite);
        return s;
    };
    auto scaleOf = [&](int i) { return stars->starImages[i]->object().localScale().x; };
    // Fine steps keep the checks close to their intended times within pulses this short.
    const float dt = 0.01f;
    t.RunFor(0.1f, dt);
    EXPECT_GT(scaleOf(0), 1.1f) << "the first pulses at once";
    EXPECT_FLOAT_EQ(scaleOf(1), 1.0f) << "the second waits 0.2 s";
    t.RunFor(0.25f, dt);
    EXPECT_GT(scaleOf(1), 1.0f);
    t.RunFor(0.1f, dt);  // 0.45 s: the first has been out and back
    EXPECT_EQ(sprites(), (std::vector<std::string>{"Full", "Empty", "Empty", "Empty", "Empty"}));
    EXPECT_NEAR(scaleOf(0), 1.0f, 1e-4f);
    t.RunFor(0.2f, dt);
    // At 0.65 s the second star is 0.45 s into its turn and the third 0.25 s, the same picture as
    // before, one star further on.
    EXPECT_EQ(sprites()[1], "Full");
    EXPECT_EQ(sprites()[2], "Empty");
    t.RunFor(1.0f, dt);
    EXPECT_EQ(sprites(), (std::vector<std::string>{"Full", "Full", "Full", "Empty", "Empty"}));
    // The fourth star was not asked for, so it has neither pulsed nor changed its sprite.
    EXPECT_FLOAT_EQ(scaleOf(3), 1.0f);
}

TEST_F(PanelWidgets, FadeStaysThenFadesThenSwitchesOffAndRestartsWhenEnabledAgain) {
    SceneObject& flash = gameui_test::Element(t.world(), "Flash", canvas);
    flash.SetActive(false);
    auto* group = flash.AddComponent<platform::CanvasGroup>();
    auto* fade = flash.AddComponent<game::UIFadeOut>();
    fade->canvasGroup = group;
    // A value other than 1, so the first check proves that enabling sets the alpha and does not
    // merely find it there.
    group->alpha = 0.3f;
    // The second round starts from what the first left behind, an object that switched itself off
    // at alpha 0, and must run through the same times again.
    for (int round = 0; round < 2; ++round) {
        flash.SetActive(true);
        EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "round " << round;
        t.RunFor(0.95f);
        EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "the delay holds it visible";
        // At 1.5 s the fade is under way; by 2.05 s it has ended and the object has switched
        // itself off.
        t.RunFor(0.55f);
        EXPECT_LT(group->alpha, 1.0f);
        EXPECT_GT(group->alpha, 0.0f);
        EXPECT_TRUE(flash.activeSelf());
        t.RunFor(0.55f);
        EXPECT_FLOAT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(flash.activeSelf());
    }
}

TEST_F(PanelWidgets, TheFrameRateFollowsRealTimeEvenInSlowMotion) {
    platform::Text& label = gameui_test::Label(t.world(), "FPS", canvas);
    label.object().AddComponent<game::UIShowFPS>();
    t.Frame();
    // Powers of two are exact in a float, so a rate that is cut down to a whole number reads 32
    // and not 31.
    t.Frame(1.0f / 32.0f);
    EXPECT_EQ(label.text, "32");
    // With scaled time the next frame would last 0.2 / 64 s and read 320 instead of 64.
    t->time().SetTimeScale(0.2f);
    t.Frame(1.0f / 64.0f);
    EXPECT_EQ(label.text, "64");
    t.Frame(0.022f);  // 45.45 frames a second
    EXPECT_EQ(label.text, "45") << "truncated";
}

TEST_F(PanelWidgets, ADelayedButtonTakesNoTapUntilItsTimeHasPassed) {
    SceneObject& object = gameui_test::Element(t.world(), "Continue", canvas);
    object.SetActive(false);
    object.AddComponent<platform::Image>();
    auto* button = object.AddComponent<platform::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Set while the object is still off, so the delay that starts on enabling is this one and not
    // the default.
    object.AddComponent<game::UIButtonDelay>()->time = 0.5f;
    object.SetActive(true);
    EXPECT_FALSE(button->IsInteractable()) << "from the start, before any frame";
    t.RunFor(0.45f);
    EXPECT_FALSE(button->IsInteractable());
    t.RunFor(0.1f);
    EXPECT_TRUE(button->IsInteractable());
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PanelWidgets, TheSwipeHintSlidesSidewaysAndBackWithoutEnd) {
    SceneObject& hand = gameui_test::Element(t.world(), "Hand", canvas, {60, 60}, {10, 0});
    // The slide is relative to where the hand stands at the start: from x 10 by 100 to 110.
    auto* swipe = hand.AddComponent<game::UISwipeAnimation>();
    swipe->xAmount = 100.0f;
    swipe->time = 0.5f;
    t.Frame();
    auto x = [&] { return hand.GetComponent<platform::RectTransform>()->anchoredPosition.x; };
    // Start values far outside the path, so the first frame replaces both.
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int i = 0; i < 180; ++i) {
        t.Frame();
        lowest = std::min(lowest, x());
        highest = std::max(highest, x());
    }
    // The allowance of 2 is there because frames sample the slide and may miss the exact turning
    // points.
    EXPECT_NEAR(lowest, 10.0f, 2.0f);
    EXPECT_NEAR(highest, 110.0f, 2.0f);
    // After the long run the hand is still on its way between the ends. One that had come to rest
    // at either end would read about 10 or 110.
    t.RunFor(0.25f);
    EXPECT_GT(x(), 11.0f);
    EXPECT_LT(x(), 109.0f);
}

}  // namespace

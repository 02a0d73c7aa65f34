// The small widgets of the panels: the breathing label, the pop-in entrance and the easing
// names they are given in content.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/UIMoveFromTo.h"
#include "game/ui/UIScaleFromTo.h"
#include "game/ui/WavingText.h"
#include "tests/gameui/UiTestSupport.h"

using platform::SceneObject;
using testing_support::TestEngine;

namespace {

// Each test builds its own engine over the UI content and sets a widget up through public fields
// or a template. The two scale widgets are judged by the local scale they leave on their object as
// frames pass, the easing name by the error list the template loader fills.
TEST(WavingText, SwingsBetweenItsTwoFactorsOfItsOwnSize) {
    TestEngine t(gameui_test::UiContent());
    SceneObject& label =
        gameui_test::Element(t.world(), "Tap to start", gameui_test::ScreenCanvas(t.world()));
    // The wave's factors multiply this size: 2 x 1.0 = 2 and 2 x 1.5 = 3 are the ends expected
    // below.
    label.SetLocalScale({2, 2, 1});
    auto* wave = label.AddComponent<game::WavingText>();
    wave->period = 0.5f;
    wave->tweenType = platform::Ease::Linear;
    wave->beginScale = 1.0f;
    wave->endScale = 1.5f;
    t.Frame();
    float smallest = 10.0f;
    float largest = 0.0f;
    for (int i = 0; i < 120; ++i) {  // two seconds: four swings
        t.Frame();
        smallest = std::min(smallest, label.localScale().x);
        largest = std::max(largest, label.localScale().x);
    }
    EXPECT_NEAR(smallest, 2.0f, 0.05f);
    EXPECT_NEAR(largest, 3.0f, 0.05f);
}

TEST(UIScaleFromTo, PopsInEachTimeItIsShownAndKeepsItsOwnSize) {
    TestEngine t(gameui_test::UiContent());
    SceneObject& card = gameui_test::Element(t.world(), "Card", gameui_test::ScreenCanvas(t.world()));
    // Hidden before the component is added, so the first showing finds `from` and `time` already
    // set.
    card.SetActive(false);
    card.SetLocalScale({1.2f, 1.2f, 1});
    auto* pop = card.AddComponent<game::UIScaleFromTo>();
    pop->from = {0.5f, 0.5f, 1};
    pop->time = 0.3f;

    card.SetActive(true);
    // No frame has run since the card was shown: showing it must itself apply the starting scale.
    EXPECT_FLOAT_EQ(card.localScale().x, 0.5f);
    t.RunFor(0.1f);
    // Hidden and shown again halfway: the pop restarts towards the card's own size.
    card.SetActive(false);
    card.SetActive(true);
    EXPECT_FLOAT_EQ(card.localScale().x, 0.5f);
    // 0.35 s outlasts the 0.3 s pop. Had the half-grown scale been taken for the card's own size,
    // the pop would end short of 1.2.
    t.RunFor(0.35f);
    EXPECT_NEAR(card.localScale().x, 1.2f, 1e-4f);
}

TEST(EasingField, AnUnknownEasingNameIsAContentErrorNamingTheField) {
    TestEngine t(gameui_test::UiContent());
    std::vector<platform::ContentError> errors;
    EXPECT_FALSE(t->content().LoadTemplate("BadEase", t.world(), errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().field, "UIMoveFromTo.easeType");
    EXPECT_NE(errors.front().message.find("Bouncy"), std::string::npos) << errors.front().message;
}

}  // namespace

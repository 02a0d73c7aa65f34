// The money display: coin icons fly from a screen point to the counter and vanish, the
// counter's labels, pick-ups that send an icon, and the coin stream of a money award.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/flow/GameManager.h"
#include "game/services/VibrationHandler.h"
#include "game/ui/CanvasHandler.h"
#include "game/ui/CollectibleBehavior.h"
#include "game/ui/ScreenConfettiBehavior.h"
#include "game/ui/UICollectiblesHandler.h"
#include "game/ui/UiMotion.h"
#include "platform/camera/Camera.h"
#include "tests/gameui/UiTestSupport.h"

using game::GameManager;
using game::UICollectiblesHandler;
using platform::HapticPreset;
using platform::SceneObject;
using testing_support::TestEngine;

namespace {

// Sends coin icons across a screen canvas and checks where they are, how many there are and which
// haptics were played as time is stepped. The fixture wires the money handler to a coin template,
// a container for the icons and a counter in the corner. It runs no frame itself, so a test can
// still set the screen width, labels or further components before the first one. Icons come from a
// direct call, from a collected pick-up or from a money award, and are then counted by name or
// followed through a handle.
class MoneyDisplayTest : public ::testing::Test {
protected:
    MoneyDisplayTest() {
        t.world().CreateObject("Services").AddComponent<game::VibrationHandler>();
        camera = &t.world().CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->SetPosition({0, 10, -10});
        camera->AddComponent<platform::Camera>();
        canvas = &gameui_test::ScreenCanvas(t.world());
        money = canvas->AddComponent<UICollectiblesHandler>();
        money->UICollectible = gameui_test::LoadTemplate(t, "Coin");
        money->UICollectibleContainer = &gameui_test::Element(t.world(), "Coins", *canvas);
        // The counter, at the top right.
        SceneObject& counter = gameui_test::Element(t.world(), "Counter", *canvas, {60, 60});
        auto* rect = counter.GetComponent<platform::RectTransform>();
        // Both anchors sit on the top right corner, so the counter keeps its distance of 60 from
        // the two edges when the screen width changes.
        rect->anchorMin = rect->anchorMax = {1, 1};
        rect->anchoredPosition = {-60, -60};
        money->collectibleDestinationPoint = &counter;
    }

    glm::vec2 ScreenPoint(const SceneObject& object) const {
        return object.GetComponent<platform::RectTransform>()->ScreenPosition();
    }

    TestEngine t{gameui_test::UiContent()};
    SceneObject* camera = nullptr;
    SceneObject* canvas = nullptr;
    UICollectiblesHandler* money = nullptr;
};

class CoinFlight : public MoneyDisplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(CoinFlight, StartsAtTheScreenPointWhateverTheWidthAndLandsOnTheCounter) {
    // Set before the first frame, so that the canvas is laid out for this width by the time the
    // icon is made.
    t->screen().width = GetParam();
    t.Frame();
    const platform::Handle<SceneObject> icon = money->CreateUICollectible({100, 200, 0});
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->parent(), money->UICollectibleContainer.get());
    EXPECT_NEAR(glm::distance(ScreenPoint(*icon), glm::vec2(100, 200)), 0.0f, 0.01f);

    // The icon waits on the counter from 0.5 s until its death at 0.6 s, so it can still be
    // measured here; the next step takes the clock to 0.65 s.
    t.RunFor(0.5f);  // the template's move time
    const glm::vec2 counter = ScreenPoint(*money->collectibleDestinationPoint);
    EXPECT_NEAR(glm::distance(ScreenPoint(*icon), counter), 0.0f, 0.01f);
    t.RunFor(0.15f);  // its death time, 0.6 s
    EXPECT_FALSE(icon);
}

// At double the width the start must still be the given pixel, while the corner counter has moved.
INSTANTIATE_TEST_SUITE_P(ScreenWidths, CoinFlight, ::testing::Values(540, 1080));

TEST_F(MoneyDisplayTest, TheCounterShowsTheSumAndTheEarningsLabelTheLevelsPart) {
    money->currencyText = &gameui_test::Label(t.world(), "Counter text", *canvas);
    // The earnings label is unset here and has to be skipped. The counter shows the two parts
    // added, 100 + 25 = 125.
    money->UpdateCurrency(100, 25);  // without an earnings label
    EXPECT_EQ(money->currencyText->text, "125");
    money->currencyFinalText = &gameui_test::Label(t.world(), "Earned", *canvas);
    // Each part fits a 32-bit int, whose largest value is 2,147,483,647, but their sum does not,
    // so it has to be formed in a wider type.
    money->UpdateCurrency(2'000'000'000, 2'000'000'000);
    EXPECT_EQ(money->currencyText->text, "4000000000") << "a large sum must not wrap";
    EXPECT_EQ(money->currencyFinalText->text, "2000000000");
}

TEST_F(MoneyDisplayTest, APickUpIsCollectedOnceAndGrowsAway) {
    SceneObject& pickUp = t.world().CreateObject("Coin pick-up");
    pickUp.SetPosition({2, 0, 3});
    pickUp.SetLocalScale({2, 1, 1});
    auto* collectible = pickUp.AddComponent<game::CollectibleBehavior>();
    collectible->deathParticle = gameui_test::LoadTemplate(t, "Burst");
    t.Frame();
    // Drops whatever was played during the start, so the list below holds just the pick-up's own
    // impact.
    t->haptics().ClearPlayed();

    collectible->Collect();
    // The object outlives the first call while it grows, so a second touch is possible and must
    // add no burst, icon or haptic.
    collectible->Collect();
    EXPECT_EQ(gameui_test::CountNamed(t.world(), "Burst"), 1);
    // Names are compared whole, so "Coin pick-up" itself is not counted, and neither is the loaded
    // template.
    EXPECT_EQ(gameui_test::CountNamed(t.world(), "Coin"), 1);
    EXPECT_EQ(t->haptics().Played(), std::vector<HapticPreset>{HapticPreset::RigidImpact});

    const platform::Handle<SceneObject> handle = &pickUp;
    t.RunFor(0.18f);
    ASSERT_TRUE(handle);
    // Measured on y, which starts at 1 and has the longer way to go; above 2.5 it has covered more
    // than three quarters of it. The x scale started at 2 and would tell less.
    EXPECT_GT(pickUp.localScale().y, 2.5f);
    t.RunFor(0.05f);
    EXPECT_FALSE(handle) << "gone once it reached (3, 3, 3)";
}

TEST_F(MoneyDisplayTest, TheScreenConfettiMarkerBecomesTheGameManagersConfettiPoint) {
    auto* manager = t.world().CreateObject("Game").AddComponent<GameManager>();
    SceneObject& marker = gameui_test::Element(t.world(), "Confetti", *canvas);
    marker.AddComponent<game::ScreenConfettiBehavior>();
    t.Frame();
    // The marker registers itself with the manager during the frame above.
    EXPECT_EQ(manager->cameraConfettiPoint.get(), &marker);
}

TEST_F(MoneyDisplayTest, AnAwardShowsACoinMessageAndSendsItsIconsOneEveryPointTwelveSeconds) {
    auto* handler = canvas->AddComponent<game::CanvasHandler>();
    handler->messageCoinWorld = gameui_test::LoadTemplate(t, "Message");
    auto* manager = t.world().CreateObject("Game").AddComponent<GameManager>();
    t.Frame();
    t->haptics().ClearPlayed();

    manager->AddCurrency(25, {0, 0, 0}, true);  // 25 gives 5 icons
    ASSERT_EQ(gameui_test::CountShown(t.world(), "Message"), 1);
    EXPECT_EQ(gameui_test::CountNamed(t.world(), "Coin"), 1) << "the first icon leaves at once";
    t.RunFor(0.13f);
    EXPECT_EQ(gameui_test::CountNamed(t.world(), "Coin"), 2);
    // The icons leave at 0, 0.12, 0.24, 0.36 and 0.48 s. At 0.53 s the fifth is out and the first,
    // which lives 0.6 s, is not yet gone, so all five can be counted together.
    t.RunFor(0.4f);
    EXPECT_EQ(gameui_test::CountNamed(t.world(), "Coin"), 5);
    t.RunFor(0.3f);
    // One pulse for each icon. The fifth lands at about 0.48 + 0.5 = 0.98 s, later than the 0.83 s
    // reached here, so the pulses do not wait for the landings.
    EXPECT_EQ(t->haptics().Played(), std::vector<HapticPreset>(5, HapticPreset::Selection));

    manager->AddCurrency(25, {0, 0, 0}, false);  // not the player's: a message without icons
    // The first award's last icon is gone at about 1.08 s and the clock now reads 1.53 s. Had this
    // award sent icons too, its later ones would still be flying after 0.7 s.
    t.RunFor(0.7f);
    EXPECT_EQ(gameui_test::CountNamed(t.world(), "Coin"), 0);
}

}  // namespace

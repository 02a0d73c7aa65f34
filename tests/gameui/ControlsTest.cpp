// The start, retry and settings controls: their guard times, what keeps a tap or a swipe from
// starting the level, and the stored sound and vibration toggles.

#include <optional>
#include <string>
#include <vector>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/input/GestureHandler.h"
#include "game/input/InputHandler.h"
#include "game/services/VibrationHandler.h"
#include "game/ui/CanvasHandler.h"
#include "game/ui/TapToRetry.h"
#include "game/ui/TapToStart.h"
#include "game/ui/UIStoredSettingButton.h"
#include "game/ui/UISwipeToStart.h"
#include "platform/ui/Widgets.h"
#include "tests/gameui/UiTestSupport.h"
#include "tests/input/TouchFeed.h"

using game::CanvasHandler;
using game::GameManager;
using game::GameState;
using game::SettingType;
using game::UIStoredSettingButton;
using platform::HapticPreset;
using platform::SceneObject;
using testing_support::TestEngine;
using testing_support::TouchFeed;

namespace {

// A level scene with its canvas: a start panel holding the controls under test, a settings
// panel (closed) and a button at the top right.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        // An expectation is used because the asserting form returns from its function, which a
        // constructor does not allow. Scene 0 must load before anything calls State, which reads
        // the game manager's instance.
        EXPECT_TRUE(t->scenes().LoadNow(0));  // services, camera, game manager
        canvas = &gameui_test::ScreenCanvas(t.world());
        handler = canvas->AddComponent<CanvasHandler>();
        startPanel = &gameui_test::Element(t.world(), "Start", *canvas);
        handler->startPanel = startPanel;
        SceneObject& settings = gameui_test::Element(t.world(), "Settings", *canvas);
        settings.SetActive(false);
        handler->settingsPanel = &settings;
        SceneObject& button = gameui_test::Element(t.world(), "Button", *canvas, {100, 100});
        auto* rect = button.GetComponent<platform::RectTransform>();
        // Anchored to the top right corner and moved 60 pixels inwards both ways, which on a 540
        // by 960 screen puts the button at (480, 900), the point the tests tap as onTheButton.
        rect->anchorMin = rect->anchorMax = {1, 1};
        rect->anchoredPosition = {-60, -60};
        button.AddComponent<platform::Image>();
        button.AddComponent<platform::Button>();
    }

    // Looks the manager up anew on each call, so it holds no pointer that a scene load could leave
    // behind.
    GameState State() const { return GameManager::instance->gameState; }

    // Press and release are both queued before the single frame, so the whole tap falls inside one
    // frame.
    void Tap(glm::vec2 at) {
        feed.Down(at).Up(at);
        t.Frame();
    }

    TestEngine t{gameui_test::UiContent()};
    // The feed is built from the engine, so it must stay declared after it: members are built in
    // this order and destroyed in reverse.
    TouchFeed feed{t.engine()};
    SceneObject* canvas = nullptr;
    CanvasHandler* handler = nullptr;
    SceneObject* startPanel = nullptr;
    const glm::vec2 middle{270, 480};
    const glm::vec2 onTheButton{540 - 60, 960 - 60};
};

TEST_F(ControlsTest, ATapStartsTheLevelOnlyAfterTheFirstTenthOfASecond) {
    startPanel->AddComponent<game::TapToStart>();
    Tap(middle);  // the first frame after the load
    EXPECT_EQ(State(), GameState::READY);
    // The same tap is repeated after the guard time, so time alone accounts for the different
    // outcome.
    t.RunFor(0.1f);
    Tap(middle);
    EXPECT_EQ(State(), GameState::INGAME);
    EXPECT_FALSE(startPanel->activeSelf()) << "the start panel goes once the level runs";
}

TEST_F(ControlsTest, ATapOnAButtonOrWithTheSettingsOpenDoesNotStart) {
    auto* tap = startPanel->AddComponent<game::TapToStart>();
    tap->SettingsMenu = handler->settingsPanel;
    // Gets well past the guard time first, so that the refusals below come from the button and the
    // open panel and not from an early tap.
    t.RunFor(0.2f);
    Tap(onTheButton);
    EXPECT_EQ(State(), GameState::READY);

    handler->settingsPanel->SetActive(true);
    Tap(middle);
    EXPECT_EQ(State(), GameState::READY);
    handler->settingsPanel->SetActive(false);
    // With the panel closed again the identical tap starts the level, which shows that only the
    // open panel held it back.
    Tap(middle);
    EXPECT_EQ(State(), GameState::INGAME);
}

TEST_F(ControlsTest, SpaceOrEnterStartsAsATapDoes) {
    startPanel->AddComponent<game::TapToStart>();
    // The key is pressed and not released. Once the guard time is over it is still down but no
    // longer newly pressed, so it takes a second key to start the level.
    feed.Key("Space");
    t.Frame();  // inside the guard time, as a tap would be
    EXPECT_EQ(State(), GameState::READY);
    t.RunFor(0.2f);
    EXPECT_EQ(State(), GameState::READY) << "a key held from before does not start";
    feed.Key("Return");
    t.Frame();
    EXPECT_EQ(State(), GameState::INGAME);
    EXPECT_FALSE(startPanel->activeSelf());
}

// Puts the first finger down at `from` and moves it by `step` pixels a frame for `frames` frames.
void Swipe(TestEngine& t, TouchFeed& feed, glm::vec2 from, glm::vec2 step, int frames) {
    feed.Down(from);
    t.Frame();
    for (int i = 1; i <= frames; ++i) {
        // Every position is worked out from the starting point, and the finger is lifted where it
        // last was, so the release adds no movement. The whole swipe takes `frames` + 2 frames.
        feed.Move(from + step * static_cast<float>(i));
        t.Frame();
    }
    feed.Up(from + step * static_cast<float>(frames));
    t.Frame();
}

class SwipeToStart : public ControlsTest {
protected:
    SwipeToStart() {
        swipe = startPanel->AddComponent<game::UISwipeToStart>();
        // Half of 540 pixels is 270, so at a sensitivity of 1 a swipe has to cover more than that
        // sideways to start the level.
        swipe->distanceToTrigger = 0.5f;  // half the screen's width
        swipe->sensitivity = 1.0f;
    }
    game::UISwipeToStart* swipe = nullptr;
};

TEST_F(SwipeToStart, AFastEnoughHorizontalSwipeStartsAndHidesTheStartPanel) {
    t.RunFor(0.5f);
    Swipe(t, feed, {100, 300}, {0, 80}, 5);  // upwards: gathers nothing
    EXPECT_FLOAT_EQ(swipe->gathered(), 0.0f);
    // 300 / 540 is about 0.56, above the 0.5 needed. Going left counts as much as going right, so
    // the amount gathered does not depend on the direction.
    Swipe(t, feed, {400, 300}, {-60, 0}, 5);  // 300 px leftwards, well within the first window
    EXPECT_EQ(State(), GameState::INGAME);
    EXPECT_FALSE(startPanel->activeSelf());
}

TEST_F(SwipeToStart, ASwipeInTheFirstHalfSecondStartsOnceItHasPassed) {
    // 400 / 540 is about 0.74, which is enough, yet the level must wait until the first half
    // second is over. The amount is kept meanwhile, and no further movement is needed.
    Swipe(t, feed, {50, 300}, {40, 0}, 10);  // 400 px by 0.2 s
    EXPECT_EQ(State(), GameState::READY);
    EXPECT_GT(swipe->gathered(), 0.5f);
    t.RunFor(0.35f);  // still in the first window: the gathered amount holds
    EXPECT_EQ(State(), GameState::INGAME);
}

TEST_F(SwipeToStart, TheAmountMustBeGatheredWithinOneWindow) {
    t.RunFor(1.1f);                          // just past a reset
    // One such swipe gathers 200 / 540, about 0.37, and two would make 0.74. The level would
    // therefore start on the second swipe if the window did not drop the first amount in between.
    Swipe(t, feed, {50, 300}, {10, 0}, 20);  // 200 px, then a pause
    t.RunFor(0.7f);
    EXPECT_LT(swipe->gathered(), 0.01f) << "the window reset";
    Swipe(t, feed, {50, 300}, {10, 0}, 20);
    EXPECT_EQ(State(), GameState::READY);
}

TEST_F(SwipeToStart, WithTheSettingsOpenNothingIsGathered) {
    t.RunFor(0.6f);
    handler->settingsPanel->SetActive(true);
    // The same 300 pixels leftwards that start the level elsewhere, and after the first half
    // second, so the open settings panel is the only thing in the way.
    Swipe(t, feed, {400, 300}, {-30, 0}, 10);
    EXPECT_FLOAT_EQ(swipe->gathered(), 0.0f);
    EXPECT_EQ(State(), GameState::READY);
}

TEST_F(ControlsTest, ATapOnTheFailPanelRestartsOnlyAfterItsGuardTime) {
    SceneObject& input = t.world().CreateObject("Input");
    // The retry control learns of a tap as a gesture, so this test needs both the input and the
    // gesture handler in the scene, unlike the start controls.
    input.AddComponent<game::InputHandler>();
    input.AddComponent<game::GestureHandler>();
    SceneObject& failPanel = gameui_test::Element(t.world(), "Fail", *canvas);
    failPanel.SetActive(false);
    failPanel.AddComponent<game::TapToRetry>();
    // This second passes while the fail panel is closed and must not count towards its guard time;
    // if it did, the first tap after opening would already reload.
    t.RunFor(1.0f);
    const int loads = t->scenes().loadsDone();

    failPanel.SetActive(true);  // the level failed
    t.Frame();
    Tap(middle);
    t.Frame();  // a tap is told when the finger is gone
    t.Frame();
    EXPECT_EQ(t->scenes().loadsDone(), loads);
    t.RunFor(0.2f);
    Tap(middle);
    t.Frame();
    t.Frame();
    EXPECT_EQ(t->scenes().loadsDone(), loads + 1);
}

// An empty `stored` means the key was never written, which is a different case from a stored 0.
struct StoredCase {
    std::optional<int> stored;
    bool on;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << "stored " << (c.stored ? std::to_string(*c.stored) : "none") << " on " << c.on;
}

class StoredSetting : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredSetting, IsShownWithTheCrossAndTheTextOfItsState) {
    TestEngine t(gameui_test::UiContent());
    // Written before the first frame, in which the toggle reads its key; with no entry the setting
    // counts as on.
    if (GetParam().stored)
        t->store().SetInt("SoundOn", *GetParam().stored);
    SceneObject& canvas = gameui_test::ScreenCanvas(t.world());
    SceneObject& object = gameui_test::Element(t.world(), "Sound", canvas);
    object.AddComponent<platform::Button>();
    auto* toggle = object.AddComponent<UIStoredSettingButton>();
    toggle->settingKey = "SoundOn";
    toggle->settingType = SettingType::SOUND;
    toggle->textEnabled = "SOUND ON";
    toggle->textDisabled = "SOUND OFF";
    toggle->settingsText = &gameui_test::Label(t.world(), "Label", object);
    SceneObject& cross = gameui_test::Element(t.world(), "Cross", object);
    toggle->cross = cross.AddComponent<platform::Image>();
    t.Frame();

    EXPECT_EQ(toggle->isOpen, GetParam().on);
    // The cross marks the off state, so it shows exactly when the setting is not on, as does the
    // muting of the audio.
    EXPECT_EQ(cross.activeSelf(), !GetParam().on);
    EXPECT_EQ(toggle->settingsText->text, GetParam().on ? "SOUND ON" : "SOUND OFF");
    EXPECT_EQ(t->audio().IsMuted(), !GetParam().on);
}

// Here 0 alone turns the setting off; a missing entry and the 2 both leave it on.
INSTANTIATE_TEST_SUITE_P(Values, StoredSetting,
                         ::testing::Values(StoredCase{std::nullopt, true}, StoredCase{1, true},
                                           StoredCase{0, false}, StoredCase{2, true}));

class SettingToggles : public ::testing::Test {
protected:
    // Also remembers the new button in `button`, so a second call would make the tests click the
    // later toggle. The key and type are set before any frame runs, in time for the toggle's
    // start.
    UIStoredSettingButton& Toggle(SettingType type, const std::string& key, SceneObject& panel) {
        SceneObject& object = gameui_test::Element(t.world(), key, panel);
        object.AddComponent<platform::Image>();
        button = object.AddComponent<platform::Button>();
        auto* toggle = object.AddComponent<UIStoredSettingButton>();
        toggle->settingKey = key;
        toggle->settingType = type;
        return *toggle;
    }

    // Declared before the engine that saves into it, so that the folder is destroyed only after
    // the engine is gone.
    testing_support::TempDir dir;
    TestEngine t{gameui_test::UiContentSavedIn(dir.path())};
    platform::Button* button = nullptr;
};

TEST_F(SettingToggles, TheVibrationToggleSavesAtOnceAndVibratesOnlyWhenTurnedOn) {
    t.world().CreateObject("Services").AddComponent<game::VibrationHandler>();
    SceneObject& canvas = gameui_test::ScreenCanvas(t.world());
    UIStoredSettingButton& toggle = Toggle(SettingType::VIBRATION, "VibrateOn", canvas);
    t.Frame();
    t->haptics().ClearPlayed();

    button->Click();
    EXPECT_FALSE(toggle.isOpen);
    EXPECT_FALSE(t->haptics().IsEnabled());
    EXPECT_FALSE(t->store().HasPendingChanges()) << "written to the device at once";
    EXPECT_EQ(t->store().GetInt("VibrateOn", -1), 0);
    // Turning vibration off is silent; the click that turns it on again plays a single selection
    // as a sample.
    EXPECT_TRUE(t->haptics().Played().empty());

    button->Click();
    EXPECT_TRUE(toggle.isOpen);
    EXPECT_EQ(t->store().GetInt("VibrateOn", -1), 1);
    EXPECT_EQ(t->haptics().Played(), std::vector<HapticPreset>{HapticPreset::Selection});
}

TEST_F(SettingToggles, TheStoredSoundSettingMutesTheGameWhileTheSettingsPanelIsClosed) {
    t->store().SetInt("SoundOn", 0);
    SceneObject& canvas = gameui_test::ScreenCanvas(t.world());
    canvas.AddComponent<CanvasHandler>();
    SceneObject& panel = gameui_test::Element(t.world(), "Settings", canvas);
    panel.SetActive(false);
    UIStoredSettingButton& toggle = Toggle(SettingType::SOUND, "SoundOn", panel);
    t.Frame();
    // The toggle sits in a closed panel, yet the stored 0 must already mute the game after the
    // first frame, without the player opening the settings.
    EXPECT_TRUE(t->audio().IsMuted());

    panel.SetActive(true);
    // Gives the toggle a frame in the open panel before it is clicked. The click then turns the
    // stored 0 into 1 and lifts the muting.
    t.Frame();
    button->Click();
    EXPECT_TRUE(toggle.isOpen);
    EXPECT_FALSE(t->audio().IsMuted());
    EXPECT_EQ(t->store().GetInt("SoundOn", -1), 1);
}

}  // namespace

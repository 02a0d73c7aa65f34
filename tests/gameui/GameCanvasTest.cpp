// The game's own interface template in small level scenes, played as a player would: the level
// texts after each load, the settings menu and its toggles, tap to start, coins flying to the
// counter, the win panel's buttons and tap to retry.

#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/CanvasHandler.h"
#include "game/ui/UICollectiblesHandler.h"
#include "game/ui/UIStoredSettingButton.h"
#include "platform/ui/Widgets.h"
#include "tests/gameui/UiTestSupport.h"
#include "tests/input/TouchFeed.h"

using game::CanvasHandler;
using game::GameManager;
using game::GameState;
using platform::SceneObject;
using testing_support::TestEngine;
using testing_support::TouchFeed;

namespace {

// Plays real level scenes through taps at screen points and reads the outcome from the widgets,
// the game manager, the engine's services and the scene loader. The fixture boots scene 0 and lets
// the progression move on to the first job; from there a test finds objects by path under
// GameCanvas, taps where they stand and runs frames. Panel switches made by Win and Fail are
// checked at once, while scene loads need frames to pass first. Paths are looked up afresh on
// every call, so the same helpers keep working after a reload has replaced the canvas.
constexpr int kFirstJob = 2;
// The scene that follows the first job, reached here by the win panel's continue button.
constexpr int kJob = 3;

// tests/gameui/game: a boot scene with the level progression, then level scenes that hold the
// game's interface template (content/templates/ui) beside a game manager.
testing_support::TestEngineOptions GameScenes() {
    testing_support::TestEngineOptions options;
    options.content = GAMEUI_GAME_DATA;
    return options;
}

class GameCanvasTest : public ::testing::Test {
protected:
    GameCanvasTest() {
        EXPECT_TRUE(t->scenes().LoadNow(0));
        t.Frame();  // the progression asks for the first job
        t.Frame();
        EXPECT_EQ(t->scenes().activeSceneIndex(), kFirstJob);
    }

    // Also finds objects that are switched off, which lets Shown answer false for a hidden panel
    // and TextOf read labels inside one. The reference belongs to the scene loaded now, so look
    // the path up again after a reload.
    SceneObject& Find(const std::string& path) {
        SceneObject* found = t.world().FindByPath("GameCanvas/" + path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    std::string TextOf(const std::string& path) { return Find(path).GetComponent<platform::Text>()->text; }
    bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
    glm::vec2 Where(const std::string& path) {
        return Find(path).GetComponent<platform::RectTransform>()->ScreenPosition();
    }
    // Press and release are both fed before the single frame runs, so the effects of the tap can
    // be checked as soon as this returns. A scene load asked for by the tap needs further frames.
    void Tap(glm::vec2 at) {
        feed.Down(at).Up(at);
        t.Frame();
    }
    void TapOn(const std::string& path) { Tap(Where(path)); }
    GameState State() const { return GameManager::instance->gameState; }

    // Declared before the touch feed because members are built in this order and the feed needs
    // the engine.
    TestEngine t{GameScenes()};
    TouchFeed feed{t.engine()};
    const glm::vec2 middle{270, 480};
};

TEST_F(GameCanvasTest, EveryReferenceOfTheTemplateIsWired) {
    const CanvasHandler* canvas = CanvasHandler::instance.get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->startPanel && canvas->gamePanel && canvas->winPanel && canvas->failPanel &&
                canvas->settingsPanel && canvas->progressBar && canvas->startLevelText &&
                canvas->gameLevelText && canvas->gameLevelNumberText &&
                canvas->gameLevelNumberTextCustomProgressBar &&
                canvas->gameNextLevelNumberTextCustomProgressBar && canvas->messageWorld &&
                canvas->messageCoinWorld && canvas->messageUI && canvas->UIMessagePoint);
    const game::UICollectiblesHandler* money = game::UICollectiblesHandler::instance.get();
    ASSERT_NE(money, nullptr);
    EXPECT_TRUE(money->currencyText && money->currencyFinalText && money->UICollectibleContainer &&
                money->UICollectible && money->collectibleDestinationPoint);
}

TEST_F(GameCanvasTest, TheStartPanelShowsTheLevelAndATapOutsideTheButtonsStarts) {
    EXPECT_EQ(TextOf("StartPanel/LevelBadge/Label"), "LEVEL 1");
    EXPECT_EQ(TextOf("StartPanel/TapHint/Label"), "tap to start");
    // The game panel is still hidden at this point, yet its texts are already filled in: level 1
    // has 1 as the current number and 2 as the next.
    EXPECT_EQ(TextOf("GamePanel/LevelText"), "LEVEL 1");
    EXPECT_EQ(TextOf("GamePanel/Progress/Current/Text"), "1");
    EXPECT_EQ(TextOf("GamePanel/Progress/Next/Text"), "2");
    EXPECT_FALSE(Shown("GamePanel"));

    t.RunFor(0.2f);
    Tap(middle);
    EXPECT_EQ(State(), GameState::INGAME);
    EXPECT_FALSE(Shown("StartPanel"));
    EXPECT_TRUE(Shown("GamePanel"));
    EXPECT_TRUE(Shown("Money"));
}

TEST_F(GameCanvasTest, TheSettingsMenuSwitchesSoundAndVibrationWithoutStartingTheLevel) {
    t.RunFor(0.2f);
    TapOn("StartPanel/SettingsButton");
    EXPECT_TRUE(Shown("SettingsPanel"));
    // TapOn aims at where a button stands at that moment, so the card has to finish moving before
    // its buttons are aimed at.
    t.RunFor(0.4f);  // the card pops in
    EXPECT_EQ(TextOf("SettingsPanel/Card/Sound/Label"), "SOUND ON");
    EXPECT_FALSE(Shown("SettingsPanel/Card/Sound/Cross"));

    TapOn("SettingsPanel/Card/Sound");
    EXPECT_EQ(TextOf("SettingsPanel/Card/Sound/Label"), "SOUND OFF");
    EXPECT_TRUE(Shown("SettingsPanel/Card/Sound/Cross"));
    EXPECT_TRUE(t->audio().IsMuted());
    TapOn("SettingsPanel/Card/Vibration");
    EXPECT_EQ(TextOf("SettingsPanel/Card/Vibration/Label"), "VIBRATION OFF");
    EXPECT_FALSE(t->haptics().IsEnabled());
    // The fallback of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(t->store().GetInt("VibrateOn", -1), 0);

    TapOn("SettingsPanel/Card/CloseButton");
    EXPECT_FALSE(Shown("SettingsPanel"));
    // Four buttons have been tapped by now, and a tap that leaked through to the start panel would
    // have left READY.
    EXPECT_EQ(State(), GameState::READY);

    // The next scene keeps both off, with its settings menu closed.
    GameManager::instance->RestartLevel();
    t.Frame();
    t.Frame();
    EXPECT_TRUE(t->audio().IsMuted());
    EXPECT_FALSE(t->haptics().IsEnabled());
    EXPECT_EQ(TextOf("SettingsPanel/Card/Sound/Label"), "SOUND OFF");
}

TEST_F(GameCanvasTest, AnAwardsCoinsFlyToTheCounterAndTheWinPanelContinuesToTheNextJob) {
    t.RunFor(0.2f);
    Tap(middle);
    GameManager::instance->AddCurrency(10, {0, 0, 0}, true);  // ten icons, 0.12 s apart
    EXPECT_EQ(gameui_test::CountShown(t.world(), "MessageCoinWorld"), 1);
    // The first icon exists before any frame has run. The handle taken below reads as empty once
    // the icon is gone, which a plain pointer could not tell.
    EXPECT_EQ(Find("Coins").children().size(), 1u);
    SceneObject* first = Find("Coins").children().front();
    const platform::Handle<SceneObject> icon = first;
    // The icon must still exist here, just before its end, and already be within 2 pixels of the
    // counter's coin.
    t.RunFor(0.59f);
    ASSERT_TRUE(icon);
    EXPECT_LT(
        glm::distance(icon->GetComponent<platform::RectTransform>()->ScreenPosition(), Where("Money/Coin")),
        2.0f);
    // The tenth icon leaves at 9 x 0.12 = 1.08 s. The clock now stands at 0.59 + 1.5 = 2.09 s,
    // which gives that last one about a second to fly and vanish.
    t.RunFor(1.5f);
    EXPECT_TRUE(Find("Coins").children().empty());

    GameManager::instance->Win();
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_FALSE(Shown("GamePanel"));
    t.RunFor(0.4f);
    TapOn("WinPanel/Card/ContinueButton");
    t.Frame();
    EXPECT_EQ(t->scenes().activeSceneIndex(), kJob);
    EXPECT_EQ(TextOf("StartPanel/LevelBadge/Label"), "LEVEL 2");
    EXPECT_EQ(TextOf("GamePanel/Progress/Next/Text"), "3");
}

TEST_F(GameCanvasTest, AFailedLevelIsRetriedByATapAfterItsGuardTime) {
    t.RunFor(0.2f);
    Tap(middle);
    GameManager::instance->Fail();
    EXPECT_TRUE(Shown("FailPanel"));
    EXPECT_EQ(TextOf("FailPanel/RetryHint/Label"), "tap to retry");
    // Counting loads is what reveals a retry, since the scene index stays the same when a level is
    // loaded again.
    const int loads = t->scenes().loadsDone();
    t.Frame();
    Tap(middle);
    t.Frame();
    // Two frames have run since the early tap began, as many as the continue button's load is
    // given, and still no load was counted.
    EXPECT_EQ(t->scenes().loadsDone(), loads);
    t.RunFor(0.2f);
    Tap(middle);
    t.Frames(2);
    EXPECT_EQ(t->scenes().loadsDone(), loads + 1);
    // A retry loads the same job again and does not move the progression on.
    EXPECT_EQ(t->scenes().activeSceneIndex(), kFirstJob);
    EXPECT_TRUE(Shown("StartPanel"));
}

}  // namespace

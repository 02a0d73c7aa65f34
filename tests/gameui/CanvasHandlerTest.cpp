// The canvas handler: panels on the game manager's transitions, progress that only moves
// forward, the level texts, the settings and debug panels, the win panel's buttons and the
// screen messages under the message point.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/VibrationHandler.h"
#include "game/ui/CanvasHandler.h"
#include "game/ui/MessageUI.h"
#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"
#include "tests/gameui/UiTestSupport.h"

using game::CanvasHandler;
using game::GameManager;
using platform::HapticPreset;
using platform::SceneObject;
using testing_support::TestEngine;

namespace {

// The tests put a real canvas handler into a small engine world, call its methods directly or run
// frames, then read back the panels, texts, bars, store, haptics and loaded scene. The fixture
// wires six stand-alone panels with only the start panel open and runs no frame itself, so a test
// can still fill in fields before the handler's first frame. Tests about game transitions then
// call StartGameManager, which runs that frame. The stored debug panel and the button tests build
// their own engine instead, because the stored number or the scene content has to be chosen first.
class CanvasHandlerTest : public ::testing::Test {
protected:
    CanvasHandlerTest() {
        t.world().CreateObject("Services").AddComponent<game::VibrationHandler>();
        SceneObject& canvas = gameui_test::ScreenCanvas(t.world());
        handler = canvas.AddComponent<CanvasHandler>();
        // The loop walks over the addresses of the handler's panel fields, so one pointer both
        // tells which panel is the start panel and receives the new object. A panel added to the
        // fixture must join this list, or its field is not filled here.
        for (auto* panel : {&handler->startPanel, &handler->gamePanel, &handler->winPanel,
                            &handler->failPanel, &handler->settingsPanel, &handler->debugPanel}) {
            SceneObject& object = gameui_test::Element(t.world(), "Panel", canvas);
            object.SetActive(panel == &handler->startPanel);
            *panel = &object;
        }
    }

    // Call this after the handler exists: the one frame starts both together. The haptics played
    // up to then are dropped, so a later check on the played list sees only what the test itself
    // caused.
    GameManager& StartGameManager() {
        auto* manager = t.world().CreateObject("Game").AddComponent<GameManager>();
        t.Frame();
        t->haptics().ClearPlayed();
        return *manager;
    }

    // The defaulted comparison lets one assertion check four panels at once. The values are
    // positional, in the order start, game, win, fail, so {true, false, true, false} means start
    // and win are showing.
    struct Shown {
        bool start, game, win, fail;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown Panels() const {
        return {handler->startPanel->activeSelf(), handler->gamePanel->activeSelf(),
                handler->winPanel->activeSelf(), handler->failPanel->activeSelf()};
    }

    TestEngine t{gameui_test::UiContent()};
    // A plain pointer to a component that lives in the engine's world; it is good only as long as
    // the canvas is.
    CanvasHandler* handler = nullptr;
};

TEST_F(CanvasHandlerTest, TheGamePanelShowsOnStartAndGivesWayToTheWinPanel) {
    GameManager& manager = StartGameManager();
    EXPECT_EQ(CanvasHandler::instance.get(), handler);
    manager.Win();  // not in game yet: nothing changes
    EXPECT_EQ(Panels(), (Shown{true, false, false, false}));

    manager.LevelInGame();
    EXPECT_EQ(Panels(), (Shown{true, true, false, false}))
        << "the start panel is the start controls' to hide";
    manager.Win();
    EXPECT_EQ(Panels(), (Shown{true, false, true, false}));
    // The first result stands: a fail that comes after the win neither opens the fail panel nor
    // closes the win panel.
    manager.Fail();
    EXPECT_EQ(Panels(), (Shown{true, false, true, false}));
}

TEST_F(CanvasHandlerTest, AFailShowsTheFailPanel) {
    GameManager& manager = StartGameManager();
    manager.LevelInGame();
    manager.Fail();
    EXPECT_EQ(Panels(), (Shown{true, false, false, true}));
}

TEST_F(CanvasHandlerTest, ProgressOnlyMovesForwardOnBothDisplays) {
    SceneObject& bar = gameui_test::Element(t.world(), "Bar", handler->object());
    handler->progressBar = bar.AddComponent<platform::Slider>();
    auto* custom =
        gameui_test::Element(t.world(), "Custom", handler->object()).AddComponent<platform::Image>();
    custom->imageType = platform::ImageType::Filled;
    // Begins empty because the display only moves forward; from a full start, 0.4 would count as a
    // step back and leave it unchanged.
    custom->fillAmount = 0.0f;
    handler->customProgressBar = custom;

    handler->SetProgress(0.4f);
    // A step back from 0.4 to 0.3 is ignored, so both displays must still read 0.4 below.
    handler->SetProgress(0.3f);
    EXPECT_FLOAT_EQ(handler->progressBar->value, 0.4f);
    EXPECT_FLOAT_EQ(custom->fillAmount, 0.4f);
    handler->SetProgress(1.0f);
    EXPECT_FLOAT_EQ(handler->progressBar->value, 1.0f);
    EXPECT_FLOAT_EQ(custom->fillAmount, 1.0f);

    handler->customProgressBar = nullptr;  // a missing display is skipped
    // The bar had reached 1.0 and is put back by hand. That 0.5 is then accepted shows the
    // comparison is with what the bar shows now, not with a remembered highest value.
    handler->progressBar->value = 0.0f;
    handler->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(handler->progressBar->value, 0.5f);
}

TEST_F(CanvasHandlerTest, ARunnerLevelsBarFollowsTheCharacterAndNeverDrops) {
    handler->progressBar =
        gameui_test::Element(t.world(), "Bar", handler->object()).AddComponent<platform::Slider>();
    SceneObject& runner = t.world().CreateObject("Runner");
    SceneObject& finish = t.world().CreateObject("Finish");
    finish.SetPosition({0, 0, 100});
    // The manager's fields are filled before its first frame, while the runner is still at the
    // origin and the finish 100 units ahead. Moving to z = 40 then gives 40 / 100 = 0.4.
    auto* manager = t.world().CreateObject("Game").AddComponent<GameManager>();
    manager->progressType = game::ProgressType::SIMPLERUNNER;
    manager->characterTransform = &runner;
    manager->endPointTransform = &finish;
    t.Frame();
    runner.SetPosition({0, 0, 40});
    t.Frame();
    EXPECT_NEAR(handler->progressBar->value, 0.4f, 1e-5f);
    // At z = 10 the plain fraction would be 0.1, so a bar still at 0.4 shows that the
    // frame-by-frame update obeys the same forward-only rule as a direct SetProgress.
    runner.SetPosition({0, 0, 10});
    t.Frame();
    EXPECT_NEAR(handler->progressBar->value, 0.4f, 1e-5f);
}

TEST_F(CanvasHandlerTest, LevelInfoWritesTheLevelTextsAndTheNextNumber) {
    SceneObject& root = handler->object();
    handler->startLevelText = &gameui_test::Label(t.world(), "Start", root);
    handler->gameLevelText = &gameui_test::Label(t.world(), "Game", root);
    handler->gameLevelNumberText = &gameui_test::Label(t.world(), "Number", root);
    handler->gameLevelNumberTextCustomProgressBar = &gameui_test::Label(t.world(), "Bar number", root);
    handler->UpdateLevelInfo(7);  // without the optional next-level label
    handler->gameNextLevelNumberTextCustomProgressBar = &gameui_test::Label(t.world(), "Next", root);
    // The same level is written again now that the last label exists; the next number is the given
    // one plus one, 7 + 1 = 8.
    handler->UpdateLevelInfo(7);

    EXPECT_EQ(handler->startLevelText->text, "LEVEL 7");
    EXPECT_EQ(handler->gameLevelText->text, "LEVEL 7");
    EXPECT_EQ(handler->gameLevelNumberText->text, "7");
    EXPECT_EQ(handler->gameLevelNumberTextCustomProgressBar->text, "7");
    EXPECT_EQ(handler->gameNextLevelNumberTextCustomProgressBar->text, "8");
}

TEST_F(CanvasHandlerTest, TheSettingsButtonOpensAndClosesTheMenuWithASelectionEachTime) {
    StartGameManager();
    handler->SettingsMenu();
    EXPECT_TRUE(handler->settingsPanel->activeSelf());
    handler->SettingsMenu();
    EXPECT_FALSE(handler->settingsPanel->activeSelf());
    // The lists are compared whole, so opening and closing must each play exactly one selection,
    // with nothing else in between. This relies on StartGameManager having cleared the list.
    EXPECT_EQ(t->haptics().Played(),
              (std::vector<HapticPreset>{HapticPreset::Selection, HapticPreset::Selection}));
}

TEST_F(CanvasHandlerTest, TheDebugPanelIsStoredForEveryLaterScene) {
    // Lets the handler start and take up the stored state before it is toggled. The default of -1
    // in the checks below tells a missing entry from a stored 0.
    t.Frame();
    ASSERT_FALSE(handler->debugMode);
    handler->ToggleDebug();
    EXPECT_TRUE(handler->debugPanel->activeSelf());
    EXPECT_TRUE(handler->debugMode);
    EXPECT_EQ(t->store().GetInt("DebugPanel", -1), 1);
    handler->ToggleDebug();
    EXPECT_FALSE(handler->debugPanel->activeSelf());
    EXPECT_FALSE(handler->debugMode);
    EXPECT_EQ(t->store().GetInt("DebugPanel", -1), 0);

    // Without a panel the call must leave the store alone as well: the entry stays 0 where another
    // toggle would have made it 1.
    handler->debugPanel = nullptr;
    handler->ToggleDebug();  // nothing to toggle
    EXPECT_EQ(t->store().GetInt("DebugPanel", -1), 0);
}

// Each pair holds the stored number and whether the panel should be showing after the first frame.
class StoredDebugPanel : public ::testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(StoredDebugPanel, ShowsOnlyForExactlyOne) {
    TestEngine t(gameui_test::UiContent());
    // The number has to be in the store before the frame below, in which the handler picks it up.
    t->store().SetInt("DebugPanel", GetParam().first);
    SceneObject& canvas = gameui_test::ScreenCanvas(t.world());
    auto* handler = canvas.AddComponent<CanvasHandler>();
    SceneObject& debug = gameui_test::Element(t.world(), "Debug", canvas);
    debug.SetActive(false);
    handler->debugPanel = &debug;
    t.Frame();
    EXPECT_EQ(debug.activeSelf(), GetParam().second);
    EXPECT_EQ(handler->debugMode, GetParam().second);
}

// The 2 is there to show that being nonzero is not enough; the sound and vibration toggles treat
// the same number differently.
INSTANTIATE_TEST_SUITE_P(Values, StoredDebugPanel,
                         ::testing::Values(std::pair{0, false}, std::pair{1, true}, std::pair{2, false}));

TEST(CanvasHandlerButtons, ContinueAndToBaseAskTheLevelProgression) {
    testing_support::TestEngineOptions options;
    options.content = testing_support::GameContent();
    TestEngine t(options);
    platform::SceneObject& levels = t.world().CreateObject("Levels");
    // The object is kept inactive while the component is added, so that the level count and the
    // disabled state are in place before it can start.
    levels.SetActive(false);
    auto* progression = levels.AddComponent<game::LevelManager>();
    progression->loopingLevelCount = 5;
    progression->SetEnabled(false);  // counts, but never loads a scene by itself
    levels.SetActive(true);
    auto* handler = gameui_test::ScreenCanvas(t.world()).AddComponent<CanvasHandler>();
    t.Frame();

    handler->Continue();
    // The scene change is checked only after a frame has run, since the button's call need not
    // load at once.
    t.Frame();
    EXPECT_EQ(t->scenes().activeSceneIndex(), game::LevelManager::kFirstPaintScene);
    handler = gameui_test::ScreenCanvas(t.world())
                  .AddComponent<CanvasHandler>();  // the last one went with its scene
    handler->ToBase();
    t.Frame();
    EXPECT_EQ(t->scenes().activeSceneIndex(), game::LevelManager::kBaseScene);
}

TEST(CanvasHandlerButtons, WithoutALevelProgressionTheyReplayTheLevelAndWarnInDebugMode) {
    TestEngine t(gameui_test::UiContent());
    ASSERT_TRUE(t->scenes().LoadNow(0));
    auto* handler = gameui_test::ScreenCanvas(t.world()).AddComponent<CanvasHandler>();
    t.Frame();
    platform::LogCapture log;
    // The active scene index is 0 before and after a replay, so only the number of finished loads
    // can show that the scene really was loaded again.
    const int loads = t->scenes().loadsDone();
    handler->Continue();
    t.Frame();
    EXPECT_EQ(t->scenes().loadsDone(), loads + 1);
    EXPECT_EQ(t->scenes().activeSceneIndex(), 0);
    EXPECT_FALSE(log.Contains("No level manager"));

    handler = gameui_test::ScreenCanvas(t.world()).AddComponent<CanvasHandler>();
    handler->debugMode = true;
    handler->ToBase();
    t.Frame();
    EXPECT_EQ(t->scenes().loadsDone(), loads + 2);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "No level manager, reloading the current level"));
}

TEST_F(CanvasHandlerTest, ScreenMessagesArePlacedByFractionsOfTheMessagePointAndCanBeCleared) {
    SceneObject& point =
        gameui_test::Element(t.world(), "Message point", handler->object(), {400, 200}, {0, 150});
    handler->UIMessagePoint = &point;
    handler->messageUI = gameui_test::LoadTemplate(t, "ScreenMessage");
    t.Frame();

    // Both positions are fractions of the point's 400 by 200 size: (0.5, 0.5) gives (200, 100) at
    // the start and (0.5, 1.0) gives (200, 200) at the end, which is reached within the 0.35
    // seconds run below.
    handler->DisplayUIMessage({0.5f, 0.5f, 0}, "SWIPE UP", {0.5f, 1.0f, 0}, 1.0f, 3.0f, 0.3f, 0.2f, 0.1f);
    ASSERT_EQ(point.children().size(), 1u);
    auto* rect = point.children().front()->GetComponent<platform::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(200, 100));
    EXPECT_EQ(point.children().front()->GetComponent<platform::Text>()->text, "SWIPE UP");
    t.RunFor(0.35f);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(200, 200));

    // The other form stays at the message point, beside it rather than under it.
    handler->DisplayUIMessage("Hello", 1.0f, 1.0f, 0.3f, 0.3f, 0.2f);
    // Held by a handle rather than a plain pointer, so that after the clear the test can ask
    // whether the object still exists.
    const platform::Handle<SceneObject> still = handler->object().children().back();
    EXPECT_EQ(still->GetComponent<platform::RectTransform>()->anchoredPosition, glm::vec2(0, 150));

    handler->ClearUIMessages();
    // The frame gives removed messages time to leave the point before its children are counted.
    t.Frame();
    EXPECT_TRUE(point.children().empty());
    EXPECT_TRUE(still) << "only the messages under the point are cleared";
}

}  // namespace

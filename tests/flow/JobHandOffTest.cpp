// The hand-off to the next job: the painter boards, the truck drives off a second later, the
// screen fades and the next painting job loads, once however often the trigger fires; each
// missing piece cuts the sequence short where it should.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/BezierFollower.h"
#include "game/flow/FadeMaster.h"
#include "game/flow/JobStarter.h"
#include "game/painting/Player.h"
#include "platform/core/Log.h"
#include "platform/path/BezierWalker.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "tests/flow/FlowTestSupport.h"

using flow_test::FlowContent;
using testing_support::TestEngine;

namespace {

struct HandOffParts {
    bool follower = true;
    bool fade = true;
};

// A painter, a truck on a road with the job starter on its back, and a fade screen.
struct HandOff {
    HandOff(TestEngine& t, HandOffParts parts) {
        platform::World& world = t.world();
        platform::SceneObject& painter = world.CreateObject("Player");
        painter.SetTag("Player");
        player = painter.AddComponent<game::Player>();

        platform::SceneObject& truckObject = world.CreateObject("Truck");
        truckObject.SetActive(false);
        walker = truckObject.AddComponent<platform::BezierWalker>();
        walker->points = {{0, 0, 0}, {10, 0, 0}, {30, 0, 5}};
        if (parts.follower) {
            truck = truckObject.AddComponent<game::BezierFollower>();
            truck->walker = walker;
            truck->followSpeed = 6.0f;
        }
        platform::SceneObject& starterObject = world.CreateObject("Job Starter", &truckObject);
        starterObject.SetLocalPosition({0, 0, -2});
        starter = starterObject.AddComponent<game::JobStarter>();
        starter->player = player;
        truckObject.SetActive(true);

        if (parts.fade) {
            platform::SceneObject& canvas = world.CreateObject("Fade Canvas");
            canvas.AddComponent<platform::Canvas>();
            platform::SceneObject& cover = world.CreateObject("Cover", &canvas);
            image = cover.AddComponent<platform::Image>();
            image->color = {0.2f, 0.4f, 0.6f, 0.0f};
            canvas.SetActive(false);
            platform::SceneObject& fadeObject = world.CreateObject("Fade");
            fadeObject.SetActive(false);
            fade = fadeObject.AddComponent<game::FadeMaster>();
            fade->fadeCanvas = &canvas;
            fade->fadeImage = image;
            fadeObject.SetActive(true);
        }
        t.Frame();
    }

    game::Player* player = nullptr;
    platform::BezierWalker* walker = nullptr;
    game::BezierFollower* truck = nullptr;
    game::JobStarter* starter = nullptr;
    game::FadeMaster* fade = nullptr;
    platform::Image* image = nullptr;
};

// When each step of the sequence was first seen, in real seconds after the first StartJob.
struct Timeline {
    std::optional<double> truckStarted;
    std::optional<double> fadeStarted;
    std::optional<double> sceneLoaded;
    int loads = 0;
};

// Fires StartJob every frame for `seconds`, as a trigger that the painter stands in does.
Timeline RunHandOff(TestEngine& t, HandOff& scene, double seconds) {
    Timeline timeline;
    const int loadsBefore = t->scenes().loadsDone();
    const double start = t->time().UnscaledNow();
    game::JobStarter* starter = scene.starter;
    while (t->time().UnscaledNow() - start < seconds) {
        if (t->scenes().loadsDone() == loadsBefore)
            starter->StartJob();
        t.Frame();
        const double at = t->time().UnscaledNow() - start;
        if (t->scenes().loadsDone() != loadsBefore) {
            if (!timeline.sceneLoaded)
                timeline.sceneLoaded = at;
            continue;
        }
        if (!timeline.truckStarted && scene.truck && scene.truck->isFollowing())
            timeline.truckStarted = at;
        if (!timeline.fadeStarted && scene.fade && scene.fade->busy())
            timeline.fadeStarted = at;
    }
    timeline.loads = t->scenes().loadsDone() - loadsBefore;
    return timeline;
}

constexpr double kFrame = TestEngine::kFrame;

TEST(JobStarter, BoardsDrivesFadesAndLoadsTheNextJobOnceHoweverOftenItIsCalled) {
    TestEngine t(FlowContent());
    HandOff scene(t, {});
    platform::LogCapture log;
    scene.starter->StartJob();
    EXPECT_FALSE(scene.player->object().activeSelf());  // boarded at once
    EXPECT_EQ(scene.starter->object().parent(), nullptr);
    EXPECT_EQ(scene.starter->object().position(), glm::vec3(0, 0, -2));  // stays behind

    const Timeline timeline = RunHandOff(t, scene, 4.0);
    ASSERT_TRUE(timeline.truckStarted && timeline.fadeStarted && timeline.sceneLoaded);
    EXPECT_NEAR(*timeline.truckStarted, 1.0, 2 * kFrame);
    EXPECT_NEAR(*timeline.fadeStarted, 1.8, 2 * kFrame);
    EXPECT_NEAR(*timeline.sceneLoaded, 2.6, 2 * kFrame);
    EXPECT_EQ(timeline.loads, 1);
    int lines = 0;
    for (const platform::LogLine& line : log.Lines())
        lines += line.text == "Starting the next level..." ? 1 : 0;
    EXPECT_EQ(lines, 1);
    // Without a level progression the first painting job follows.
    EXPECT_EQ(t->scenes().activeSceneIndex(), game::LevelManager::kFirstPaintScene);
}

TEST(JobStarter, TheTruckDrivesOffFacingTheRoadAndTheScreenIsCoveredBeforeTheLoad) {
    TestEngine t(FlowContent());
    HandOff scene(t, {});
    scene.starter->StartJob();
    t.RunFor(2.55f);  // just before the load
    ASSERT_EQ(t->scenes().loadsDone(), 0);
    EXPECT_GT(scene.walker->distanceTravelled(), 6.0f * 1.4f);
    EXPECT_GT(scene.walker->object().forward().x, 0.9f);
    EXPECT_EQ(scene.image->color.w, 1.0f);
    EXPECT_TRUE(scene.fade->fadeCanvas->activeSelf());
    EXPECT_FLOAT_EQ(scene.image->color.x, 0.2f);  // the fade colour is kept
}

TEST(JobStarter, SlowMotionStretchesTheWholeHandOff) {
    TestEngine t(FlowContent());
    HandOff scene(t, {});
    t->time().SetTimeScale(0.5f);
    const Timeline timeline = RunHandOff(t, scene, 7.0);
    ASSERT_TRUE(timeline.truckStarted && timeline.fadeStarted && timeline.sceneLoaded);
    EXPECT_NEAR(*timeline.truckStarted, 2.0, 3 * kFrame);
    EXPECT_NEAR(*timeline.fadeStarted, 3.6, 3 * kFrame);
    EXPECT_NEAR(*timeline.sceneLoaded, 5.2, 3 * kFrame);
    EXPECT_EQ(timeline.loads, 1);
}

TEST(JobStarter, MissingPiecesCutTheSequenceShort) {
    struct Case {
        HandOffParts parts;
        bool loads;
        double loadedAt;
    };
    // No truck to drive: the painter vanishes and nothing more happens. No fade: the load
    // still follows, 1.6 s after the truck starts.
    for (const Case& c : {Case{{false, true}, false, 0.0}, Case{{true, false}, true, 2.6}}) {
        TestEngine t(FlowContent());
        HandOff scene(t, c.parts);
        const platform::Handle<platform::SceneObject> painter(&scene.player->object());
        const Timeline timeline = RunHandOff(t, scene, 4.0);
        EXPECT_TRUE(!painter || !painter->activeSelf());  // boarded, or gone with the scene
        EXPECT_EQ(timeline.loads, c.loads ? 1 : 0);
        EXPECT_FALSE(timeline.fadeStarted);
        if (c.loads) {
            ASSERT_TRUE(timeline.sceneLoaded);
            EXPECT_NEAR(*timeline.sceneLoaded, c.loadedAt, 2 * kFrame);
        }
    }
}

TEST(JobStarter, TheLevelProgressionPicksTheJobThatFitsTheCrew) {
    TestEngine t(FlowContent());
    t->store().SetInt("pastZero", 1);
    t->store().SetInt("Player_level", 3);
    t->store().SetInt("Worker2_level", 0);
    flow_test::MakeLevels(t.world(), 2, 5);
    t.Frame();  // the base loads
    ASSERT_EQ(t->scenes().activeSceneIndex(), game::LevelManager::kBaseScene);
    HandOff scene(t, {});
    RunHandOff(t, scene, 3.0);
    EXPECT_EQ(t->scenes().activeSceneIndex(), game::LevelManager::kFirstPaintScene + 2);
}

TEST(FadeMaster, AFadeCalledWhileAnotherRunsIsIgnored) {
    TestEngine t(FlowContent());
    HandOff scene(t, {});
    scene.fade->FadeIn();
    t.Frames(10);
    const float partway = scene.image->color.w;
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 1.0f);
    scene.fade->FadeOut();
    t.Frame();
    EXPECT_LT(scene.image->color.w, partway);  // still going clear
    t.RunFor(0.7f);
    EXPECT_EQ(scene.image->color.w, 0.0f);
    EXPECT_FALSE(scene.fade->busy());
    EXPECT_FALSE(scene.fade->fadeCanvas->activeSelf());
    scene.fade->FadeOut();  // idle again: this one runs
    t.RunFor(0.8f);
    EXPECT_EQ(scene.image->color.w, 1.0f);
    EXPECT_TRUE(scene.fade->fadeCanvas->activeSelf());
}

}  // namespace

// The order in which the engine calls component hooks over the phases of a scene.

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/Recorder.h"
#include "tests/support/TestEngine.h"

using engine_test::Journal;
using engine_test::Recorder;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;
using Lines = std::vector<std::string>;

namespace {

// Asks, while it is being created, for the destruction of itself, of another object and of
// another object's component: destruction that waits for the end of a frame.
class LeavesWhenCreated : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "LeavesWhenCreated";
    static void Describe(platform::TypeBuilder<LeavesWhenCreated>& type) {
        type.Field("dropChild", &LeavesWhenCreated::dropChild)
            .Field("dropComponent", &LeavesWhenCreated::dropComponent);
    }
    platform::Handle<platform::SceneObject> dropChild;
    platform::Handle<Recorder> dropComponent;

protected:
    void OnCreated() override {
        world().Destroy(&object());
        world().Destroy(dropChild.get());
        world().Destroy(dropComponent.get());
    }
};

// A recorder whose hooks would only change what is drawn.
class DrawnRecorder : public Recorder {
public:
    static constexpr std::string_view kTypeName = "DrawnRecorder";
    static void Describe(platform::TypeBuilder<DrawnRecorder>& type) { type.DrawingOnly(); }
};

TestEngineOptions RecorderContent() {
    TestEngineOptions options;
    options.content = ENGINE_TEST_DATA;
    options.registerGameTypes = false;
    options.extraTypes = [](platform::ContentTypes& types) {
        types.Register<Recorder>();
        types.Register<DrawnRecorder>();
        types.Register<LeavesWhenCreated>();
    };
    return options;
}

Lines TakeJournal() {
    return std::exchange(Journal(), {});
}

}  // namespace

// Each test records into its own journal.
class HookOrder : public ::testing::Test {
protected:
    engine_test::HookJournal journal_;
};

TEST_F(HookOrder, SceneLoadCreatesEverythingThenNotifiesThenStartsBeforeTheFirstStep) {
    TestEngine t(RecorderContent());
    ASSERT_TRUE(t->scenes().LoadNow(0));
    EXPECT_EQ(TakeJournal(),
              (Lines{"A:Created", "A:Enabled", "B:Created", "B:Enabled", "B child:Created", "B child:Enabled",
                     "A:SceneLoaded", "B:SceneLoaded", "B child:SceneLoaded"}));

    // 0.02 s frames: exactly one physics step per frame.
    t.Frame(0.02f);
    EXPECT_EQ(TakeJournal(), (Lines{"A:FirstActive", "B:FirstActive", "B child:FirstActive", "A:PhysicsStep",
                                    "B:PhysicsStep", "B child:PhysicsStep", "A:Frame", "B:Frame",
                                    "B child:Frame", "A:AfterFrame", "B:AfterFrame", "B child:AfterFrame"}));
}

TEST_F(HookOrder, PhysicsStepsFollowTheAccumulator) {
    TestEngine t(RecorderContent());
    ASSERT_TRUE(t->scenes().LoadNow(1));
    auto countSteps = [&](float dt) {
        Journal().clear();
        t.Frame(dt);
        return std::count(Journal().begin(), Journal().end(), "C:PhysicsStep");
    };
    EXPECT_EQ(countSteps(0.01f), 0);  // first frame: 0.01 s accumulated
    EXPECT_EQ(countSteps(0.01f), 1);  // 0.02 s: one step
    EXPECT_EQ(countSteps(0.05f), 2);  // 0.05 s: two steps, 0.01 s left over
    EXPECT_EQ(countSteps(0.01f), 1);
    t->time().SetTimeScale(0.5f);
    EXPECT_EQ(countSteps(0.04f), 1);  // half speed: 0.02 s of game time
    t->time().SetTimeScale(0.0f);
    EXPECT_EQ(countSteps(0.1f), 0);  // paused
}

TEST_F(HookOrder, SceneLoadReplacesAllButSurvivorsAndNotifiesSurvivorsToo) {
    TestEngine t(RecorderContent());
    ASSERT_TRUE(t->scenes().LoadNow(0));
    auto& keeper = t.world().CreateObject("Keeper");
    keeper.AddComponent<Recorder>();
    t.world().KeepAcrossLoads(&keeper);
    t.Frame();
    Journal().clear();

    t->scenes().LoadScene(1);  // asked during a frame: carried out after it
    EXPECT_TRUE(Journal().empty());
    t.Frame();
    Lines journal = TakeJournal();
    auto at = [&](const std::string& line) {
        return std::find(journal.begin(), journal.end(), line) - journal.begin();
    };
    // The old scene goes (disabled, then destroyed), the new one is created, then everyone
    // still here hears of the load: the survivor first, as it was created first.
    EXPECT_LT(at("A:AfterFrame"), at("A:Disabled"));
    EXPECT_LT(at("A:Disabled"), at("A:Destroyed"));
    EXPECT_LT(at("B child:Destroyed"), at("C:Created"));
    EXPECT_LT(at("C:Enabled"), at("Keeper:SceneLoaded"));
    EXPECT_LT(at("Keeper:SceneLoaded"), at("C:SceneLoaded"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Keeper:Destroyed"), 0);
    EXPECT_EQ(t->scenes().activeSceneName(), "Second");

    t.Frame();
    journal = TakeJournal();
    EXPECT_EQ(journal.front(), "C:FirstActive");
}

TEST_F(HookOrder, RuntimeComponentsStartNextFrameAndDisableDestroyInOrder) {
    TestEngine t(RecorderContent());
    auto& object = t.world().CreateObject("X");
    auto* recorder = object.AddComponent<Recorder>();
    EXPECT_EQ(TakeJournal(), (Lines{"X:Created", "X:Enabled"}));

    t.Frame(0.01f);  // no physics step yet
    EXPECT_EQ(TakeJournal(), (Lines{"X:FirstActive", "X:Frame", "X:AfterFrame"}));

    object.SetActive(false);
    EXPECT_EQ(TakeJournal(), (Lines{"X:Disabled"}));
    t.Frame(0.01f);
    EXPECT_TRUE(TakeJournal().empty()) << "an inactive object gets no hooks";
    object.SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"X:Enabled"})) << "created and started only once";

    platform::Handle<Recorder> handle = recorder;
    t.world().Destroy(&object);
    EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
    t.Frame(0.01f);
    // A component being destroyed is skipped by the walks, then disabled and destroyed.
    EXPECT_EQ(TakeJournal(), (Lines{"X:Disabled", "X:Destroyed"}));
    EXPECT_FALSE(handle) << "a handle to a destroyed component reads as none";
}

TEST_F(HookOrder, ObjectsCreatedOnAnInactiveParentWaitForActivation) {
    TestEngine t(RecorderContent());
    auto& parent = t.world().CreateObject("P");
    parent.SetActive(false);
    auto& child = t.world().CreateObject("C", &parent);
    child.AddComponent<Recorder>();
    t.Frame(0.01f);
    EXPECT_TRUE(TakeJournal().empty());
    parent.SetActive(true);
    t.Frame(0.005f);  // 0.015 s accumulated: still no physics step
    EXPECT_EQ(TakeJournal(), (Lines{"C:Created", "C:Enabled", "C:FirstActive", "C:Frame", "C:AfterFrame"}));
}

// Loads one after another with no frame between them (start-up, tests): what the first scene
// asked to destroy goes with that scene, and the next frame has nothing left to destroy.
TEST_F(HookOrder, LoadsWithNoFrameBetweenTakeTheDestructionTheFirstSceneAsked) {
    TestEngine t(RecorderContent());
    ASSERT_TRUE(t->scenes().LoadNow(2));
    ASSERT_TRUE(t->scenes().LoadNow(2));
    ASSERT_TRUE(t->scenes().LoadNow(0));
    Journal().clear();
    t.Frame();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A:FirstActive"), 1);
    EXPECT_EQ(
        std::count_if(Journal().begin(), Journal().end(),
                      [](const std::string& line) { return line.find("Destroyed") != std::string::npos; }),
        0)
        << "the next scene's objects stay";
    EXPECT_EQ(t.world().objects().size(), 3u);

    // Within one scene, the asked destruction still happens at the end of the first frame.
    ASSERT_TRUE(t->scenes().LoadNow(2));
    EXPECT_NE(t.world().FindByPath("Keeps/Dropped child"), nullptr);
    t.Frame();
    EXPECT_EQ(t.world().FindByPath("Keeps/Dropped child"), nullptr);
    EXPECT_EQ(t.world().FindByPath("Leaves"), nullptr);
    ASSERT_NE(t.world().FindByPath("Keeps"), nullptr);
    EXPECT_EQ(t.world().FindByPath("Keeps")->GetComponent<Recorder>(), nullptr);
}

TEST_F(HookOrder, ARunThatDrawsNothingStartsDrawingOnlyComponentsButRunsNoneOfTheirHooks) {
    for (const bool draws : {true, false}) {
        SCOPED_TRACE(draws ? "a run that draws" : "a run that draws nothing");
        TestEngineOptions options = RecorderContent();
        options.draws = draws;
        TestEngine t(options);
        TakeJournal();  // the last round's teardown
        // Both ways in: added to a live object, and adopted with a staged one (scene loads, copies).
        t.world().CreateObject("Added").AddComponent<DrawnRecorder>();
        std::vector<std::unique_ptr<platform::SceneObject>> staged;
        staged.push_back(t.world().CreateStaged("Staged"));
        staged.back()->AddComponent<DrawnRecorder>();
        t.world().Adopt(std::move(staged));
        t.world().CreateObject("Plain").AddComponent<Recorder>();
        EXPECT_EQ(TakeJournal(), (Lines{"Added:Created", "Added:Enabled", "Staged:Created", "Staged:Enabled",
                                        "Plain:Created", "Plain:Enabled"}));

        t.Frame(0.02f);
        const Lines drawn{"Added:FirstActive", "Staged:FirstActive", "Plain:FirstActive",
                          "Added:PhysicsStep", "Staged:PhysicsStep", "Plain:PhysicsStep",
                          "Added:Frame",       "Staged:Frame",       "Plain:Frame",
                          "Added:AfterFrame",  "Staged:AfterFrame",  "Plain:AfterFrame"};
        const Lines headless{"Added:FirstActive", "Staged:FirstActive", "Plain:FirstActive",
                             "Plain:PhysicsStep", "Plain:Frame",        "Plain:AfterFrame"};
        EXPECT_EQ(TakeJournal(), draws ? drawn : headless);

        // Switched off and on again, it stays out of the walks.
        platform::SceneObject* added = t.world().FindByPath("Added");
        added->SetActive(false);
        added->SetActive(true);
        TakeJournal();
        t.Frame(0.02f);
        const Lines again = TakeJournal();
        EXPECT_EQ(std::count(again.begin(), again.end(), "Added:Frame"), draws ? 1 : 0);
    }
}

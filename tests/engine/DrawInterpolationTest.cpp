// Bodies moved in the fixed physics step are drawn between their last two step poses, so a
// steady move shows in every frame of a 60 Hz window, and the game itself is not touched.

#include <gtest/gtest.h>

#include "platform/engine/DrawInterpolation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace {

// Walks 3 m/s along x in the physics step, as the painters do.
class StepWalker : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "StepWalker";
    static void Describe(platform::TypeBuilder<StepWalker>&) {}
    glm::vec3 jump{0.0f};  // added once at the next step (a teleport)

protected:
    // One step of 0.02 s moves the object 0.06 m. The jump is cleared after use, so it shifts a
    // single step.
    void OnPhysicsStep() override {
        object().SetPosition(object().position() + glm::vec3(3.0f * time().FixedDeltaTime(), 0, 0) + jump);
        jump = glm::vec3(0.0f);
    }
};

// The engine runs without the game's types, so the walker is the only component in these tests
// that moves anything.
testing_support::TestEngineOptions WalkerContent() {
    testing_support::TestEngineOptions options;
    options.registerGameTypes = false;
    options.extraTypes = [](platform::ContentTypes& types) { types.Register<StepWalker>(); };
    return options;
}

class DrawInterpolationTest : public ::testing::Test {
protected:
    void SetUp() override {
        walker_ = &t.world().CreateObject("Walker");
        walker_->AddComponent<StepWalker>();
        child_ = &t.world().CreateObject("Hat", walker_);
        // The child has no walker of its own; it moves only because its parent does.
        child_->SetLocalPosition({0, 2, 0});
    }
    // Where the renderer draws the object this frame.
    glm::vec3 Drawn(const platform::SceneObject& object) {
        // The correction is a world-space matrix applied on top of the object's own pose, hence
        // the multiplication from the left. Null means the object is drawn where the game has it.
        // Column 3 of the result holds the position.
        glm::mat4 model = object.LocalToWorld();
        if (const glm::mat4* between = t->interpolation().CorrectionFor(object))
            model = *between * model;
        return glm::vec3(model[3]);
    }

    testing_support::TestEngine t{WalkerContent()};
    platform::SceneObject* walker_ = nullptr;
    platform::SceneObject* child_ = nullptr;
};

// Frames come at 60 Hz and steps at 50 Hz, so one frame in six has no step. Without interpolation
// about 20 of the 120 frames therefore stand still, and the limit of 15 leaves room for where the
// steps fall.
TEST_F(DrawInterpolationTest, ASteadyWalkIsDrawnFurtherOnInEveryFrame) {
    struct Run {
        bool interpolate;
        int stillFrames = 0;
        float lastTrue = 0.0f;
    };
    for (Run run : {Run{false}, Run{true}}) {
        // Each run gets its own engine, so both start from the same point on the clock.
        testing_support::TestEngine engine(WalkerContent());
        platform::SceneObject& walker = engine.world().CreateObject("Walker");
        walker.AddComponent<StepWalker>();
        engine->interpolation().SetEnabled(run.interpolate);
        engine.Frame();
        float previous = walker.position().x;
        for (int frame = 0; frame < 120; ++frame) {
            engine.Frame();
            glm::mat4 model = walker.LocalToWorld();
            if (const glm::mat4* between = engine->interpolation().CorrectionFor(walker))
                model = *between * model;
            const float drawn = model[3].x;
            if (!(drawn > previous + 1e-5f))
                ++run.stillFrames;
            previous = drawn;
            // Never drawn ahead of where the game has it, never more than a step behind.
            EXPECT_LE(drawn, walker.position().x + 1e-5f);
            // Drawing between the last two poses can lag by one step at most, which is 3 m/s for
            // 0.02 s, or 0.06 m.
            EXPECT_GE(drawn, walker.position().x - 3.0f * 0.02f - 1e-5f);
        }
        run.lastTrue = walker.position().x;
        if (run.interpolate)
            EXPECT_EQ(run.stillFrames, 0) << "frames drawn without movement";
        else
            EXPECT_GE(run.stillFrames, 15) << "the stepped walk itself should stall about one frame in six";
    }
}

TEST_F(DrawInterpolationTest, ChildrenRideAlongAndTheGameKeepsItsOwnPoses) {
    t->interpolation().SetEnabled(true);
    t.Frames(10);
    const glm::vec3 gamePosition = walker_->position();
    // A single frame may pass without a step; two in a row at 60 Hz contain at least one, so the
    // walker is sure to have moved on.
    t.Frame();
    t.Frame();
    EXPECT_NE(t->interpolation().CorrectionFor(*walker_), nullptr);
    // The child has to get the same correction as its parent. If only the parent were corrected,
    // the hat would shift against it by up to a step.
    EXPECT_EQ(Drawn(*child_) - Drawn(*walker_), glm::vec3(0, 2, 0)) << "a child is drawn with its parent";
    EXPECT_GT(walker_->position().x, gamePosition.x) << "the game's own poses go on as stepped";
}

TEST_F(DrawInterpolationTest, ATeleportIsDrawnAtOnceAndASceneLoadForgetsPoses) {
    t->interpolation().SetEnabled(true);
    t.Frames(5);
    const float before = walker_->position().x;
    walker_->GetComponent<StepWalker>()->jump = glm::vec3(50, 0, 0);
    // The jump waits for the next physics step, which the next frame may not contain, so frames
    // run until it has landed. The check below then sees the very frame of the landing, where a
    // blend of the two poses would lie metres behind.
    while (walker_->position().x < before + 50.0f)
        t.Frame();
    EXPECT_EQ(Drawn(*walker_), walker_->position()) << "a jump of 50 m must not slide";
    // Normal walking brings a correction back, so that Clear has something to forget.
    t.Frames(3);
    ASSERT_NE(t->interpolation().CorrectionFor(*walker_), nullptr);
    t->interpolation().Clear();
    EXPECT_EQ(t->interpolation().CorrectionFor(*walker_), nullptr);
}

// Every second piece walks, which with the fixture's walker makes 21 moving objects and 20 still
// ones.
TEST_F(DrawInterpolationTest, EachOfManyObjectsIsDrawnFromItsOwnStepsWithoutAllocating) {
    t->interpolation().SetEnabled(true);
    std::vector<platform::SceneObject*> walkers{walker_};
    std::vector<platform::SceneObject*> still;
    for (int i = 0; i < 40; ++i) {
        platform::SceneObject& object = t.world().CreateObject("Piece");
        // Each piece stands at its own z, and walking changes only x, so a pose record mixed up
        // between two pieces shows as a wrong z.
        object.SetPosition({0.0f, 0.0f, static_cast<float>(i)});
        if (i % 2 == 0) {
            object.AddComponent<StepWalker>();
            walkers.push_back(&object);
        } else {
            still.push_back(&object);
        }
    }
    // Storage for the pose records may grow during these frames; counting starts only after them.
    t.Frames(10);
    std::uint64_t allocations = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const std::uint64_t before = testing_support::AllocationCount();
        t.Frame();
        // Only the frame itself is measured. The checks below run outside the two readings and may
        // allocate freely.
        allocations += testing_support::AllocationCount() - before;
        for (const platform::SceneObject* walker : walkers) {
            EXPECT_LE(Drawn(*walker).x, walker->position().x + 1e-5f);
            EXPECT_GE(Drawn(*walker).x, walker->position().x - 3.0f * 0.02f - 1e-5f);
            EXPECT_NEAR(Drawn(*walker).z, walker->position().z, 1e-4f) << "drawn with another object's poses";
        }
        for (const platform::SceneObject* piece : still)
            EXPECT_EQ(t->interpolation().CorrectionFor(*piece), nullptr);
    }
    EXPECT_EQ(allocations, 0u) << "a steady frame keeps its pose records";
}

}  // namespace

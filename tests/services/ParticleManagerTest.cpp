// The particle effect pool: a queue of copies per effect made when the level starts, the copy
// used longest ago replayed at the new point, the paint-colour tint (or the template's colour
// without a paint bank), copies that stay with a parent once given one, and pooled objects that
// go back to the object pool when their effect stops.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/painting/PaintMaterialBank.h"
#include "game/services/ParticleManager.h"
#include "game/services/PoolingExample.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "tests/painting/PaintingTestSupport.h"
#include "tests/support/TestEngine.h"

using game::ParticleManager;
using platform::ParticleSystem;
using platform::SceneObject;
using testing_support::TestEngine;

namespace {

// Drives the particle pool and the engine's object pool frame by frame in a test engine.
// MakeManager builds a manager over copies of one template, CopiesOf picks out the copies of one
// effect, and the tests then alternate CallEffect with Frame or RunFor and read the copies'
// position, parent and particle state. The copies exist only once a frame has run after the
// manager was filled in, so a test has to go through MakeManager before it asks for them. The last
// two tests use PoolingExample and the object pool instead of a ParticleManager.
testing_support::TestEngineOptions ServicesContent() {
    testing_support::TestEngineOptions options;
    options.content = SERVICES_TEST_DATA;
    return options;
}

class ParticleManagerTest : public ::testing::Test {
protected:
    platform::TemplateRef Load(const std::string& name) { return testing_support::LoadTemplate(t, name); }
    ParticleManager& MakeManager(std::size_t templates, int poolSize) {
        auto* manager = t.world().CreateObject("Effects").AddComponent<ParticleManager>();
        for (std::size_t i = 0; i < templates; ++i)
            manager->particleEffectTemplates.push_back(Load("Splash"));
        manager->poolSize = poolSize;
        // The copies are made during this frame from the templates and size assigned above, so
        // both must be set before it. Callers can read the manager's children as soon as this
        // returns.
        t.Frame();
        return *manager;
    }
    // The copies of effect `id`, in the order they were made.
    std::vector<SceneObject*> CopiesOf(ParticleManager& manager, int id) {
        std::vector<SceneObject*> copies;
        const auto& children = manager.object().children();
        // The children lie effect by effect, so copy i of effect id is child id * poolSize + i:
        // for effect 1 with three copies, children 3, 4 and 5. Take the slice before a call gives
        // a copy another parent, because the arithmetic needs the full set of children.
        for (int i = 0; i < manager.poolSize; ++i)
            copies.push_back(children[static_cast<std::size_t>(id * manager.poolSize + i)]);
        return copies;
    }

    TestEngine t{ServicesContent()};
};

TEST_F(ParticleManagerTest, EveryTemplateGetsItsOwnQueueOfSwitchedOffCopies) {
    // The sizes give 3, 4 and 6 children. The managers of earlier rounds stay in the world, which
    // is what lets the last check show that a newer one takes over Instance.
    for (const auto& [templates, poolSize] : {std::pair{3u, 1}, std::pair{1u, 4}, std::pair{2u, 3}}) {
        ParticleManager& manager = MakeManager(templates, poolSize);
        EXPECT_EQ(manager.QueueCount(), templates);
        ASSERT_EQ(manager.object().children().size(), templates * static_cast<std::size_t>(poolSize));
        for (SceneObject* copy : manager.object().children())
            EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(ParticleManager::Instance.get(), &manager) << "the newest manager wins";
    }
}

TEST_F(ParticleManagerTest, TheFourthCallOfAnEffectReplaysTheFirstCopyAtItsPoint) {
    ParticleManager& manager = MakeManager(2, 3);
    const std::vector<SceneObject*> copies = CopiesOf(manager, 1);
    // Three calls use each copy of effect 1 once, at x = 0, 1 and 2 in creation order, so the next
    // call has to come round to copy 0.
    for (int i = 0; i < 3; ++i) {
        manager.CallEffect(1, glm::vec3(static_cast<float>(i), 0, 0));
        t.Frame();
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(copies[static_cast<std::size_t>(i)]->activeSelf());
        EXPECT_FLOAT_EQ(copies[static_cast<std::size_t>(i)]->position().x, static_cast<float>(i));
    }
    EXPECT_FALSE(CopiesOf(manager, 0)[0]->activeSelf()) << "effect 0 was not played";

    ParticleSystem* first = copies[0]->GetComponent<ParticleSystem>();
    t.RunFor(1.0f);  // every copy has finished and idles, still switched on
    EXPECT_FALSE(first->isAlive());
    manager.CallEffect(1, {7, 1, 0});
    EXPECT_FLOAT_EQ(copies[0]->position().x, 7.0f);
    // The time is already back at zero before another frame runs, so the restart happens inside
    // CallEffect. The burst itself needs the frame that follows.
    EXPECT_FLOAT_EQ(first->time(), 0.0f);
    t.Frame();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->particles().size(), 4u) << "its burst again, at the new point";
    EXPECT_NEAR(first->particles().front().position.x, 7.0f, 0.2f);
    EXPECT_FLOAT_EQ(copies[1]->position().x, 1.0f) << "the others stay where they were";

    // A call for an effect that does not exist is a content fault: logged, nothing plays.
    platform::LogCapture log;
    manager.CallEffect(5, {0, 0, 0});
    manager.CallEffect(-1, {0, 0, 0});
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no particle effect 5"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no particle effect -1"));
}

TEST_F(ParticleManagerTest, ThePaintColourTintsTheEffectOnlyWithAPaintBank) {
    ParticleManager& manager = MakeManager(1, 2);
    const std::vector<SceneObject*> copies = CopiesOf(manager, 0);
    // There is no paint bank in the world yet, so the colour passed here must have no effect.
    manager.CallEffect(0, {1, 0, 0}, game::PaintColor::PINK);
    const glm::vec4 own = copies[0]->GetComponent<ParticleSystem>()->startColor;
    EXPECT_FLOAT_EQ(own.x, 0.2f) << "the template's own colour";
    EXPECT_TRUE(copies[0]->activeSelf());

    painting_test::Palettes palettes;
    auto* bank = t.world().CreateObject("Bank").AddComponent<game::PaintMaterialBank>();
    bank->palettes = palettes.Refs();
    // No frame runs between adding the bank and this call, so the bank has to be found at once.
    // The pool has moved on to its second copy, whose red of 0.4 differs from the template's 0.2.
    manager.CallEffect(0, {2, 0, 0}, game::PaintColor::PINK);
    EXPECT_FLOAT_EQ(copies[1]->GetComponent<ParticleSystem>()->startColor.x, 0.4f);
    EXPECT_FLOAT_EQ(copies[1]->position().x, 2.0f);
}

TEST_F(ParticleManagerTest, ACopyGivenAParentStaysWithItWhenReplayedWithoutOne) {
    // With a single copy in the pool, both calls below are bound to replay the same object.
    ParticleManager& manager = MakeManager(1, 1);
    SceneObject& copy = *CopiesOf(manager, 0)[0];
    SceneObject& swimmer = t.world().CreateObject("Swimmer");
    swimmer.SetPosition({3, 0, 0});
    manager.CallEffect(0, {3, 0.02f, 0}, &swimmer);
    EXPECT_EQ(copy.parent(), &swimmer);
    EXPECT_FLOAT_EQ(copy.position().y, 0.02f) << "placed, then parented keeping its place";

    // Without a parent argument the copy is moved to x = 5 but stays attached to the swimmer at x
    // = 3, an offset of 2. Moving the swimmer to 6 therefore carries the copy to 8.
    manager.CallEffect(0, {5, 0, 0});
    EXPECT_EQ(copy.parent(), &swimmer);
    swimmer.SetPosition({6, 0, 0});
    EXPECT_FLOAT_EQ(copy.position().x, 8.0f) << "it follows the parent";
}

TEST_F(ParticleManagerTest, PooledEffectsGoBackToTheObjectPoolWhenTheyStop) {
    const platform::TemplateRef spark = Load("Spark");
    auto* example = t.world().CreateObject("Example").AddComponent<game::PoolingExample>();
    example->obj = spark;
    example->count = 3;
    t.Frame();
    EXPECT_EQ(t->pool().SpawnedCount(spark), 3u);
    t.RunFor(0.5f);  // each spark's burst has died
    EXPECT_EQ(t->pool().SpawnedCount(spark), 0u);
    EXPECT_EQ(t->pool().WaitingCount(spark), 3u);

    // Spawning takes one of the three waiting sparks instead of making a new one, which is why two
    // are left waiting below.
    SceneObject* again = t->pool().Spawn(spark, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    t.Frame();
    EXPECT_TRUE(again->GetComponent<ParticleSystem>()->isAlive()) << "replays when handed out again";
    EXPECT_EQ(t->pool().WaitingCount(spark), 2u);
}

TEST_F(ParticleManagerTest, ThePoolingExampleHandsItsCopiesBackAfterTwoSeconds) {
    const platform::TemplateRef splash = Load("Splash");
    auto* example = t.world().CreateObject("Example").AddComponent<game::PoolingExample>();
    example->obj = splash;
    example->count = 2;
    t.Frame();
    EXPECT_EQ(t->pool().SpawnedCount(splash), 2u);
    // Splash has finished its burst by now, as the replay test shows after one second, yet both
    // copies are still out. Their return therefore hangs on the example's two-second delay, which
    // the checks at 1.9 and 2.1 seconds bracket.
    t.RunFor(1.9f);
    EXPECT_EQ(t->pool().SpawnedCount(splash), 2u);
    t.RunFor(0.2f);
    EXPECT_EQ(t->pool().SpawnedCount(splash), 0u);
    EXPECT_EQ(t->pool().WaitingCount(splash), 2u);
}

}  // namespace

// The object pool: a recycled copy is the one the next spawn hands out, at the new pose and
// switched on again without being made anew; templates keep their own stocks; copies that die
// with their scene are forgotten; a copy handed back ends its spawn (spawn handles to it read as
// none, its tweens stop); and once warm, spawning and recycling allocate nothing, colliders and
// all.

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/pool/ObjectPool.h"
#include "platform/pool/SpawnHandle.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "tests/support/TestEngine.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace {

using platform::SceneObject;
using platform::TemplateRef;
using testing_support::TestEngine;

// Counts the calls of its lifecycle hooks. As the counts live in the component, a reused copy
// keeps adding to them while a newly made one starts from zero, which is how the tests tell the
// two apart.
class HookCount final : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "HookCount";
    // No field is described, so content cannot preset the counters.
    static void Describe(platform::TypeBuilder<HookCount>&) {}
    int created = 0;
    int enabled = 0;
    int disabled = 0;
    int firstActive = 0;

protected:
    void OnCreated() override { ++created; }
    void OnEnabled() override { ++enabled; }
    void OnDisabled() override { ++disabled; }
    void OnFirstActive() override { ++firstActive; }
};

// Registers HookCount because the templates used here carry it, and leaves the game's types out.
testing_support::TestEngineOptions PoolContent() {
    testing_support::TestEngineOptions options;
    options.content = POOL_TEST_DATA;
    options.registerGameTypes = false;
    options.extraTypes = [](platform::ContentTypes& types) { types.Register<HookCount>(); };
    return options;
}

// The test framework builds a new fixture for each test, so each starts with its own engine and an
// empty pool.
class ObjectPoolTest : public ::testing::Test {
protected:
    platform::TemplateRef Load(const std::string& name) { return testing_support::LoadTemplate(t, name); }
    platform::ObjectPool& pool() { return t->pool(); }

    TestEngine t{PoolContent()};
    // The quaternion's first value is w, so this is the identity rotation.
    const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};
};

TEST_F(ObjectPoolTest, ARecycledCopyIsHandedOutAgainAtTheNewPoseWithoutBeingMadeAnew) {
    const TemplateRef crate = Load("Crate");
    ASSERT_TRUE(crate);
    SceneObject* first = pool().Spawn(crate, {1, 0, 0}, kNoTurn);
    t.Frame();
    auto* hooks = first->GetComponent<HookCount>();
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(pool().SpawnedCount(crate), 1u);

    ASSERT_TRUE(pool().Recycle(*first));
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(hooks->disabled, 1);
    EXPECT_EQ(pool().SpawnedCount(crate), 0u);
    EXPECT_EQ(pool().WaitingCount(crate), 1u);
    // Refusing the second return keeps the copy from waiting twice and then being handed to two
    // spawns.
    EXPECT_FALSE(pool().Recycle(*first)) << "already handed back";

    platform::SceneObject& parent = t.world().CreateObject("Shelf");
    parent.SetPosition({0, 2, 0});
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The pose is in world space even with a parent: with the shelf at y = 2, a world y of 3
    // becomes a local y of 1.
    SceneObject* again = pool().Spawn(crate, {5, 3, 1}, turned, &parent);
    t.Frame();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->parent(), &parent);
    EXPECT_NEAR(again->position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(again->position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(again->localPosition().y, 1.0f, 1e-5f);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(again->rotation(), turned), 1.0f, 1e-5f);
    // Created and first active stay at 1 across both spawns while enabled reaches 2, so reuse
    // repeats only the switching on.
    EXPECT_EQ(hooks->created, 1);
    EXPECT_EQ(hooks->enabled, 2);
    EXPECT_EQ(hooks->firstActive, 1);

    SceneObject* second = pool().Spawn(crate, {0, 0, 0}, kNoTurn);
    EXPECT_NE(second, first) << "nothing was waiting: a new copy";
    EXPECT_EQ(pool().SpawnedCount(crate), 2u);
}

TEST_F(ObjectPoolTest, OnlyItsOwnCopiesGoBackAndEachTemplateKeepsItsOwn) {
    const TemplateRef crate = Load("Crate");
    const TemplateRef ball = Load("Ball");
    ASSERT_TRUE(crate && ball);
    SceneObject& stranger = t.world().CreateObject("Stranger");
    // An object the pool did not spawn is refused and left switched on.
    EXPECT_FALSE(pool().Recycle(stranger));
    EXPECT_TRUE(stranger.activeSelf());

    SceneObject* aBall = pool().Spawn(ball, {0, 0, 0}, kNoTurn);
    ASSERT_TRUE(pool().Recycle(*aBall));
    SceneObject* aCrate = pool().Spawn(crate, {0, 0, 0}, kNoTurn);
    EXPECT_NE(aCrate, aBall) << "a ball is not handed out for a crate";
    EXPECT_EQ(pool().WaitingCount(ball), 1u);

    // One ball is already waiting, so the count is a level to fill up to: two are added and the
    // stock is 3, not 4.
    pool().Preload(ball, 3);
    EXPECT_EQ(pool().WaitingCount(ball), 3u);
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 3; ++i)
        balls.push_back(pool().Spawn(ball, {static_cast<float>(i), 0, 0}, kNoTurn));
    EXPECT_EQ(pool().WaitingCount(ball), 0u);
    std::vector<SceneObject*> listed;
    pool().Spawned(ball, listed);
    // The list comes back in the order of spawning, and it holds balls only although a crate is
    // out as well.
    EXPECT_EQ(listed, balls);

    pool().RecycleAll(ball);
    EXPECT_EQ(pool().SpawnedCount(ball), 0u);
    EXPECT_EQ(pool().WaitingCount(ball), 3u);
    for (SceneObject* copy : balls)
        EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(aCrate->activeSelf()) << "the crates were not asked back";
}

TEST_F(ObjectPoolTest, CopiesThatWereDestroyedAreNeverHandedOut) {
    const TemplateRef crate = Load("Crate");
    ASSERT_TRUE(crate);
    SceneObject* waiting = pool().Spawn(crate, {0, 0, 0}, kNoTurn);
    SceneObject* out = pool().Spawn(crate, {1, 0, 0}, kNoTurn);
    ASSERT_TRUE(pool().Recycle(*waiting));
    // A plain handle reads as none once its object is gone, which lets the test confirm the
    // destruction without touching the pointer.
    const platform::Handle<SceneObject> waitingHandle = waiting;
    t.world().Destroy(waiting);
    t.world().Destroy(out);
    // Destroy only marks the object until the frame runs, so `out` can still be passed here but
    // not after the next frame.
    EXPECT_FALSE(pool().Recycle(*out)) << "being destroyed";
    t.Frame();
    ASSERT_FALSE(waitingHandle);
    // Both copies drop out of the counts, the one that was waiting and the one that was still out.
    EXPECT_EQ(pool().SpawnedCount(crate), 0u);
    EXPECT_EQ(pool().WaitingCount(crate), 0u);

    SceneObject* fresh = pool().Spawn(crate, {2, 0, 0}, kNoTurn);
    ASSERT_NE(fresh, nullptr);
    t.Frame();
    // A count of 1 with a working pointer shows a newly made copy, since the waiting one had been
    // destroyed.
    EXPECT_EQ(fresh->GetComponent<HookCount>()->created, 1);
    EXPECT_EQ(pool().SpawnedCount(crate), 1u);
}

TEST_F(ObjectPoolTest, ACopyHandedBackEndsItsSpawnForSpawnHandlesAndTweens) {
    const TemplateRef crate = Load("Crate");
    ASSERT_TRUE(crate);
    SceneObject* copy = pool().Spawn(crate, {0, 0, 0}, kNoTurn);
    t.Frame();
    // The plain handle follows the object's life, while the spawn handles below follow one use of
    // it, from spawn to return.
    const platform::Handle<SceneObject> plain = copy;
    const platform::SpawnHandle<SceneObject> spawn = copy;
    const platform::SpawnHandle<HookCount> hooks = copy->GetComponent<HookCount>();
    const platform::SpawnHandle<SceneObject> lid = copy->FindChild("Lid");
    // This object never came from the pool, so returning the crate must not affect its handle.
    const platform::SpawnHandle<SceneObject> stranger = &t.world().CreateObject("Stranger");
    ASSERT_TRUE(spawn && hooks && lid);
    t->tweens().MoveTo(*copy, {10, 0, 0}, 1.0f);
    t.Frames(6);
    const glm::vec3 whereItWent = copy->position();
    // The tween must have moved the copy already, or the later check that it stopped would prove
    // nothing.
    ASSERT_GT(whereItWent.x, 0.0f);

    ASSERT_TRUE(pool().Recycle(*copy));
    EXPECT_TRUE(plain) << "the copy itself lives on";
    EXPECT_FALSE(spawn);
    EXPECT_FALSE(hooks);
    EXPECT_FALSE(lid) << "its children went back with it";
    EXPECT_TRUE(stranger);
    t.Frames(6);
    EXPECT_EQ(copy->position(), whereItWent) << "its tween stopped";

    SceneObject* again = pool().Spawn(crate, {3, 0, 0}, kNoTurn);
    ASSERT_EQ(again, copy);
    // The object is the same and active again, so a handle that compared only the object would
    // wrongly read as set here.
    EXPECT_FALSE(spawn) << "the same copy spawned again is a new spawn";
    EXPECT_FALSE(hooks);
    const platform::SpawnHandle<SceneObject> now = again;
    EXPECT_EQ(now.get(), again);
    t.Frames(6);
    // Compared exactly, because even a small push from the old tween would show.
    EXPECT_EQ(again->position(), glm::vec3(3, 0, 0)) << "the old tween does not move the new spawn";
}

TEST_F(ObjectPoolTest, SpawningAndRecyclingAllocateNothingOnceWarm) {
    const TemplateRef crate = Load("Crate");
    ASSERT_TRUE(crate);
    constexpr int kAtOnce = 8;
    std::vector<SceneObject*> out;
    // Reserved up front, and clear() keeps the capacity, so the test's own list adds nothing to
    // the allocation count.
    out.reserve(kAtOnce);
    // All eight are taken before any goes back, so a round needs eight different copies. The
    // frames after spawning and after recycling put the engine's own handling of both under the
    // count.
    auto round = [&](float x) {
        for (int i = 0; i < kAtOnce; ++i)
            out.push_back(pool().Spawn(crate, {x, static_cast<float>(i), 0}, kNoTurn));
        t.Frame();
        for (SceneObject* copy : out)
            pool().Recycle(*copy);
        out.clear();
        t.Frame();
    };
    round(0.0f);  // makes the copies and grows the lists
    round(1.0f);

    const std::uint64_t before = testing_support::AllocationCount();
    for (int i = 0; i < 20; ++i)
        round(static_cast<float>(i));
    EXPECT_EQ(testing_support::AllocationCount() - before, 0u);
    // Still eight after 22 rounds, so no round made an extra copy.
    EXPECT_EQ(pool().WaitingCount(crate), static_cast<std::size_t>(kAtOnce));
}

}  // namespace

// The worker painter: hired or removed by its stored level, fetching paint at the nearest bucket
// or under the pipe, painting a near or random free wall, the mode switches on a full and a dry
// tank, the re-plan every second, and walking by the agent's velocity.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "tests/workers/WorkerTestSupport.h"

using workers_test::Across;
using workers_test::kStep;
using workers_test::Worker;
using workers_test::Yard;

namespace {

// Each row builds its own yard, runs one frame and compares the worker with what its stored level
// should give. Removed rows stop after the first check, so their recordIndex is never read. The
// last row stores 5 while the yard has records 0 to 2: the worker stays, keeps level 5 and its own
// values, and an error is logged.
TEST(WorkerHiring, TheStoredLevelHiresTheWorkerWithItsRecordOrRemovesIt) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool removed;
        int recordIndex;  // -1: the worker keeps its own values
    };
    const Case cases[] = {
        {"never hired", std::nullopt, true, -1},
        {"stored -1", -1, true, -1},
        {"hired", 0, false, 0},
        {"upgraded", 2, false, 2},
        {"a level without a record", 5, false, -1},
    };
    for (const Case& c : cases) {
        Yard yard;
        platform::LogCapture log;
        Worker worker = yard.MakeWorker({0, 0, 0}, c.stored);
        // The handle is taken before the frame because the worker may be destroyed during it. A
        // handle then tests false, while the raw pointer in worker.object would dangle.
        platform::Handle<platform::SceneObject> object = worker.object;
        yard.t.Frame(kStep);
        EXPECT_EQ(!object, c.removed) << c.name;
        if (c.removed)
            continue;
        EXPECT_TRUE(worker.movement->fillMode) << c.name << ": a new worker fetches paint first";
        EXPECT_FALSE(worker.agent->updatePosition) << c.name << ": the worker moves itself";
        // The fallbacks 7, 3 and 2 are the values MakeWorker writes into the component. No level
        // record uses them, so a match shows whether a record was applied.
        const float tank = c.recordIndex >= 0 ? yard.Level(c.recordIndex).maxPaintInTank : 7.0f;
        const float perSecond = c.recordIndex >= 0 ? yard.Level(c.recordIndex).paintAmountPerAction : 3.0f;
        const float speed = c.recordIndex >= 0 ? yard.Level(c.recordIndex).movingSpeed : 2.0f;
        EXPECT_EQ(worker.ai->level, *c.stored) << c.name;
        EXPECT_FLOAT_EQ(worker.ai->maxPaintInTank, tank) << c.name;
        EXPECT_FLOAT_EQ(worker.ai->paintAmountPerAction, perSecond) << c.name;
        EXPECT_FLOAT_EQ(worker.ai->movingSpeed, speed) << c.name;
        EXPECT_EQ(log.Contains(platform::LogLevel::Error, "has no record"), c.recordIndex < 0) << c.name;
    }
}

TEST(WorkerHiring, SavingStoresTheLevelUnderThePaintersKey) {
    Yard yard;
    Worker worker = yard.MakeWorker({0, 0, 0}, 0, false, 0.0f, "Worker3");
    yard.t.Frame(kStep);
    worker.ai->level = 2;
    worker.ai->SavePainterStats();
    // The fallback -7 is a level no test stores, so a missing key can't pass for a saved one.
    EXPECT_EQ(yard.t->store().GetInt("Worker3_level", -7), 2);
    // Level 0 was applied in the first frame, so the checks below pass only if this call reads the
    // saved 2 back: the tank goes from 10 to 30 and the agent's speed from 4 to 6.
    worker.ai->CheckPainterStats();
    EXPECT_FLOAT_EQ(worker.ai->maxPaintInTank, yard.Level(2).maxPaintInTank);
    EXPECT_FLOAT_EQ(worker.agent->speed, yard.Level(2).movingSpeed) << "the level's speed drives the walk";
}

TEST(WorkerHiring, AWorkerPutTogetherInCodeStillHearsItsTank) {
    // Components added one by one to a live object: the painter comes before its movement.
    Yard yard;
    // The level goes into the store before the object exists, since a worker without a stored
    // level is removed.
    yard.t->store().SetInt("Worker1_level", 0);
    game::PaintablePart& wall = yard.Wall({0, 0, 2});
    platform::SceneObject& object = yard.world().CreateObject("Worker1");
    object.SetTag("Worker");
    auto* ai = object.AddComponent<game::WorkerAI>();
    ai->painterID = "Worker1";
    ai->workerLevels = yard.LevelRefs();
    object.AddComponent<platform::NavAgent>();
    auto* movement = object.AddComponent<game::AIMovement>();
    yard.t.Frame(kStep);
    ASSERT_TRUE(movement->fillMode);
    // Level 0 holds 10 units, so 100 fills the tank in one call. No frame runs before the checks,
    // so the switch to painting and the choice of wall happen inside AddPaint.
    ai->AddPaint(100.0f);
    EXPECT_FALSE(movement->fillMode);
    EXPECT_EQ(movement->targetWall.get(), &wall);
}

TEST(WorkerFilling, WalksToTheNearestBucketAndOfEqualOnesTheLaterOne) {
    Yard yard;
    // A house without walls: the worker has nothing to paint, so the tank is still full when it is
    // checked at the end.
    yard.House();
    yard.Bucket({6, 0, 0});
    platform::SceneObject& tie = yard.Bucket({-6, 0, 0});
    yard.Bucket({0, 0, 9});
    Worker worker = yard.MakeWorker({0, 0, 0});
    yard.t.Frame(kStep);
    // Both candidates are 6 m away and the third is 9 m away. The one at x = -6 was created after
    // the one at x = 6, and it wins the tie.
    EXPECT_EQ(worker.movement->targetBucket(), &tie);
    EXPECT_LT(Across(worker.agent->destination(), tie.position()), 1e-4f);
    // It walks there by the agent's velocity (the agent moves nothing itself) and gets its paint.
    const glm::vec3 start = worker.object->position();
    yard.t.Frames(5, kStep);
    EXPECT_GT(glm::length(worker.agent->velocity()), 0.0f);
    EXPECT_LT(worker.object->position().x, start.x);
    // About 5.2 m lie between the start and the bucket's 0.8 m reach, which takes roughly 1.3 s at
    // level 0's speed of 4, so 3 s leaves room for speeding up.
    yard.t.RunFor(3.0f, kStep);
    EXPECT_FLOAT_EQ(worker.ai->remainigPaintInTank, worker.ai->maxPaintInTank);
    EXPECT_FALSE(worker.movement->fillMode) << "a full tank sends it painting";
}

TEST(WorkerFilling, AFullTankChoosesANearWallAtOnceOverARandomOne) {
    Yard yard;
    yard.Wall({10, 0, 10});
    game::PaintablePart& near = yard.Wall({0, 0, 2.5f});
    Worker worker = yard.MakeWorker({0, 0, 0});
    yard.Bucket({5, 0, -5});
    yard.t.Frame(kStep);
    ASSERT_TRUE(worker.movement->fillMode);
    // Capturing starts after the first frame, so the message looked for below can only come from
    // the reaction to the full tank.
    platform::LogCapture log;
    worker.ai->AddPaint(100.0f);
    EXPECT_FALSE(worker.movement->fillMode);
    EXPECT_EQ(worker.movement->targetWall.get(), &near);
    EXPECT_TRUE(log.Contains("Find near wall"));
    EXPECT_LT(Across(worker.agent->destination(), near.object().position()), 1e-4f);

    // Far from every wall, a random free one of the house.
    Yard other;
    game::PaintablePart& only = other.Wall({10, 0, 10});
    game::PaintablePart& claimed = other.Wall({-10, 0, 10});
    // With a painter set on it, this wall no longer counts as free. That leaves a single
    // candidate, so the random choice has a known result.
    claimed.currenctPainter = other.world().CreateObject("Someone").AddComponent<game::Painter>();
    Worker loner = other.MakeWorker({0, 0, 0});
    other.t.Frame(kStep);
    loner.ai->AddPaint(100.0f);
    EXPECT_EQ(loner.movement->targetWall.get(), &only);
}

TEST(WorkerFilling, HalfATankAndNoBucketsSendsItPaintingOnTheNextPass) {
    Yard yard;
    game::PaintablePart& wall = yard.Wall({8, 0, 0});
    // 5 units are half of level 0's tank of 10. With no bucket in the yard, that is enough for the
    // worker to paint instead of waiting.
    Worker worker = yard.MakeWorker({0, 0, 0}, 0, false, 5.0f);
    yard.t.Frame(kStep);
    EXPECT_FALSE(worker.movement->fillMode) << "the first pass runs at once";
    EXPECT_EQ(worker.movement->targetWall.get(), &wall);

    // A dry worker without buckets stays in fill mode, checking again every second.
    Yard dry;
    dry.Wall({8, 0, 0});
    Worker waiting = dry.MakeWorker({0, 0, 0});
    // Stopping at 2.5 s puts the new bucket about midway between two passes. One frame later it
    // must still be unnoticed, and one more second is sure to include a pass.
    dry.t.RunFor(2.5f, kStep);
    EXPECT_TRUE(waiting.movement->fillMode);
    platform::SceneObject& bucket = dry.Bucket({-4, 0, 0});
    dry.t.Frame(kStep);
    EXPECT_EQ(waiting.movement->targetBucket(), nullptr) << "not before the next pass";
    dry.t.RunFor(1.0f, kStep);
    EXPECT_EQ(waiting.movement->targetBucket(), &bucket) << "the next pass finds the new bucket";
}

TEST(WorkerPainting, ARunsDryAtTheWallOnceAndGoesForPaint) {
    Yard yard;
    // The wall's face is 0.9 m from the worker, inside its 1 m check radius, so it can paint
    // without walking. Needing 1000 units, the wall can't complete before the tank is dry.
    game::PaintablePart& wall = yard.Wall({0, 0, 1.0f}, 1000.0f);
    Worker worker = yard.MakeWorker({0, 0, 0}, 0, false, 0.0f);
    yard.t.Frame(kStep);
    worker.ai->AddPaint(100.0f);  // full: paint mode
    ASSERT_FALSE(worker.movement->fillMode);
    // The bucket appears only after the switch to painting and 8 m away, so it can't refill the
    // worker during the steps that follow.
    platform::SceneObject& bucket = yard.Bucket({-8, 0, 0});
    // Level 0: 10 units at 10 a second empty in a second of painting.
    for (int step = 0; step < 200 && !worker.movement->fillMode; ++step)
        yard.t.Frame(kStep);
    ASSERT_TRUE(worker.movement->fillMode);
    EXPECT_FLOAT_EQ(worker.ai->remainigPaintInTank, 0.0f);
    // At 0.2 units a step the 10 units last about 50 steps. The small margin below 10 allows for
    // rounding in the sum.
    EXPECT_GT(wall.currentPaint, 9.9f);
    EXPECT_EQ(worker.movement->targetBucket(), &bucket);
    // Still at the dry wall for a few steps: it stays in fill mode, heading for the same bucket.
    for (int step = 0; step < 10; ++step) {
        yard.t.Frame(kStep);
        ASSERT_TRUE(worker.movement->fillMode);
        ASSERT_EQ(worker.movement->targetBucket(), &bucket);
    }
    EXPECT_LT(Across(worker.agent->destination(), bucket.position()), 1e-4f);
}

TEST(WorkerPainting, ATankEmptiedBehindItsBackIsNoticedAtTheNextStepAtAWall) {
    Yard yard;
    yard.Wall({0, 0, 1.0f}, 1000.0f);
    Worker worker = yard.MakeWorker({0, 0, 0}, 0, false, 0.0f);
    yard.t.Frame(kStep);
    worker.ai->AddPaint(100.0f);
    ASSERT_FALSE(worker.movement->fillMode);
    // Set directly, the amount doesn't switch the mode. The worker is left in paint mode with an
    // empty tank, which the next step at the wall has to notice.
    worker.ai->SetPaintAmount(0.0f);  // no reaction of its own
    yard.t.Frame(kStep);
    EXPECT_TRUE(worker.movement->fillMode) << "an empty tank in paint mode still reaches the worker";
}

TEST(WorkerPainting, ACompletedWallIsFollowedByTheNextWithinASecond) {
    Yard yard;
    game::PaintablePart& first = yard.Wall({0, 0, 1.0f}, 2.0f);
    // This wall starts 1.5 m to the side, beyond the 1 m check radius, so the worker has to walk
    // before it can paint it.
    game::PaintablePart& second = yard.Wall({2.5f, 0, 1.0f}, 100.0f);
    Worker worker = yard.MakeWorker({0, 0, 0}, 0, false, 0.0f);
    yard.t.Frame(kStep);
    worker.ai->AddPaint(100.0f);
    ASSERT_EQ(worker.movement->targetWall.get(), &first) << "the first in the query's order";
    // A completed wall is destroyed, so the loop watches a handle; the reference first must not be
    // used after it.
    platform::Handle<game::Wall> done = &first;
    for (int step = 0; step < 100 && done; ++step)
        yard.t.Frame(kStep);
    ASSERT_FALSE(done) << "the first wall completed";
    yard.t.RunFor(1.0f, kStep);
    EXPECT_EQ(worker.movement->targetWall.get(), &second);
    EXPECT_LT(Across(worker.agent->destination(), second.object().position()), 1e-4f);
    // There is no bucket here, but the first wall took only about 2 of the 10 units, so enough
    // paint is left for the second.
    yard.t.RunFor(1.0f, kStep);
    EXPECT_GT(second.currentPaint, 0.0f) << "and paints it";
}

// An upper storey's wall stands too high above the ground to be a walking destination; the
// worker walks to its foot and paints it from below (as the player's painter does).
TEST(WorkerPainting, AnUpperStoreysWallIsWalkedToAtItsFootAndPainted) {
    Yard yard;
    game::PaintablePart& upper = yard.Wall({6, 2.3f, 6}, 1000.0f);
    Worker worker = yard.MakeWorker({-6, 0, -6}, 0, false, 0.0f);
    // The wall's lower edge is 2.3 m above the floor, so the yard's usual 1 m radius would not
    // reach it from the worker's feet.
    worker.ai->checkRadius = 3.0f;
    yard.t.Frame(kStep);
    worker.ai->AddPaint(100.0f);
    ASSERT_EQ(worker.movement->targetWall.get(), &upper);
    EXPECT_FLOAT_EQ(worker.agent->destination().y, worker.object->position().y);
    EXPECT_LT(Across(worker.agent->destination(), upper.object().position()), 1e-4f);
    // The way is about 17 m, a little over 4 s at speed 4, which leaves more than a second for
    // painting.
    yard.t.RunFor(6.0f, kStep);
    EXPECT_LT(Across(worker.object->position(), upper.object().position()), 1.0f) << "it walked there";
    EXPECT_GT(upper.currentPaint, 0.0f) << "and paints from the ground";
}

TEST(WorkerPipe, WalksToThePipePointAndNeverToABucket) {
    Yard yard;
    yard.Wall({8, 0, 8});
    // The bucket is far closer than the pipe point, 1 m against nearly 6 m, so choosing by
    // distance would pick it. It also lies outside its own 0.8 m reach of the start, so it can't
    // fill the worker by accident.
    yard.Bucket({1, 0, 0});
    platform::SceneObject& pipe = yard.PipePoint({-5, 0, 3});
    Worker worker = yard.MakeWorker({0, 0, 0}, 0, true);
    yard.t.Frame(kStep);
    EXPECT_EQ(worker.movement->pipePosition(), pipe.position());
    EXPECT_EQ(worker.movement->targetBucket(), nullptr);
    yard.t.RunFor(4.0f, kStep);
    EXPECT_EQ(worker.movement->targetBucket(), nullptr);
    // The agent stops 0.1 m short of its destination, so the worker is expected near the point,
    // not exactly on it.
    EXPECT_LT(Across(worker.object->position(), pipe.position()), 0.3f);
    EXPECT_TRUE(worker.movement->fillMode);
    // The pipe's stream fills it: off to paint.
    worker.ai->AddPaintByRatio(10.0f);
    EXPECT_FALSE(worker.movement->fillMode);
}

// The worker is set to use the pipe, but nothing in the yard carries the PipePoint tag. It must
// log an error naming the tag and then behave like a bucket worker.
TEST(WorkerPipe, WithoutAPipePointItFetchesFromBuckets) {
    Yard yard;
    platform::SceneObject& bucket = yard.Bucket({3, 0, 0});
    platform::LogCapture log;
    Worker worker = yard.MakeWorker({0, 0, 0}, 0, true);
    yard.t.Frame(kStep);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "\"PipePoint\""));
    EXPECT_EQ(worker.movement->targetBucket(), &bucket);
}

TEST(WorkerWalk, WritesItsSteeringTargetAtTheDebugLevelEveryStep) {
    Yard yard;
    yard.Bucket({6, 0, 0});
    yard.MakeWorker({0, 0, 0});
    yard.t.Frame(kStep);
    // The first frame is left out of the capture, so the three frames below, of one physics step
    // each, must give exactly three lines.
    platform::LogCapture log;
    yard.t.Frames(3, kStep);
    int lines = 0;
    for (const platform::LogLine& line : log.Lines()) {
        if (line.text.starts_with("[workers] Worker1 heading for (")) {
            EXPECT_EQ(line.level, platform::LogLevel::Debug);
            ++lines;
        }
    }
    EXPECT_EQ(lines, 3);
    EXPECT_TRUE(log.Contains("heading for (6.00, ")) << "straight to the bucket";
}

TEST(WorkerWalk, KeepsGoingWhenTheYardChangesUnderIt) {
    Yard yard;
    platform::SceneObject& bucket = yard.Bucket({8, 0, 0});
    Worker worker = yard.MakeWorker({-8, 0, 0});
    // Half a second at speed 4 covers at most 2 m, so the worker is still well short of x = 0 when
    // the block appears there.
    yard.t.RunFor(0.5f, kStep);
    // A block goes up across the way: the mesh is built again and the worker walks round it.
    platform::SceneObject& block = yard.world().CreateObject("Block");
    block.SetLayer(yard.t->content().layers().IndexOf("Block"));
    block.SetPosition({0, 1, 0});
    block.AddComponent<platform::BoxCollider>()->size = {0.5f, 2.0f, 8.0f};
    yard.t.Frame(kStep);
    // The origin is inside the block, whose nearest side is 0.25 m away, so finding no point
    // within 0.2 m shows that the mesh was rebuilt within that one frame.
    EXPECT_FALSE(yard.engine().navigation().NearestPoint({0, 0, 0}, 0.2f, nullptr));
    platform::Handle<platform::SceneObject> target = &bucket;
    // The block spans z from -4 to 4, which makes the remaining way round it about 17 m, or a
    // little over 4 s.
    yard.t.RunFor(8.0f, kStep);
    EXPECT_FALSE(target) << "the worker reached the bucket";
    EXPECT_FLOAT_EQ(worker.ai->remainigPaintInTank, worker.ai->maxPaintInTank);
}

}  // namespace

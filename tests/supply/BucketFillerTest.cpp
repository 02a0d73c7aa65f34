// The pipe's pour: it opens, waits, makes a bucket and fills it, hands it to the stack (or
// pushes it aside without one) and starts the next; busy periods in between; a painter under
// the pour fills straight from it while buckets wait; a full stack keeps the bucket under the
// pour until a slot frees; a pipe switched on late starts closed; colours come from the bank;
// a taken bucket goes back to the pool and comes out again as a new one.

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "game/supply/FillableCollectiblePaint.h"
#include "tests/painting/PaintingTestSupport.h"
#include "tests/supply/PourTestSupport.h"

using game::DroppingFillerLiquid;
using game::FillableCollectiblePaint;
using supply_test::kStep;
using testing_support::TestEngine;

namespace {

class BucketFillerTest : public ::testing::Test {
protected:
    BucketFillerTest() { supply_test::MakeGround(t); }

    double Now() { return t->time().Now(); }
    // Steps until `done` holds (at most `limit` seconds); the time it took, or none.
    template <class Done>
    std::optional<double> StepUntil(Done done, double limit = 5.0) {
        const double start = Now();
        while (Now() - start < limit) {
            t.Frame(kStep);
            if (done())
                return Now() - start;
        }
        return std::nullopt;
    }
    FillableCollectiblePaint* AnyBucketBut(const FillableCollectiblePaint* other = nullptr) {
        for (FillableCollectiblePaint* bucket : t.world().FindAll<FillableCollectiblePaint>()) {
            if (bucket != other && !bucket->used())
                return bucket;
        }
        return nullptr;
    }

    TestEngine t{supply_test::SupplyContent()};
};

TEST_F(BucketFillerTest, OpensWaitsMakesABucketFillsItAndHandsItToTheStack) {
    game::BucketStack& stack = supply_test::MakeStack(t, 3, 3);
    DroppingFillerLiquid& filler = supply_test::MakeFiller(t, &stack);
    t.Frame(kStep);
    EXPECT_NEAR(filler.scaleY(), 0.01f + 0.04f, 1e-5f) << "starts closed and grows 2 per second";

    const auto open = StepUntil([&] { return filler.scaleY() >= filler.fullScaleY(); });
    ASSERT_TRUE(open);
    EXPECT_NEAR(*open, 1.5, 0.05);
    EXPECT_FLOAT_EQ(filler.object().localScale().y, 3.0f);
    EXPECT_TRUE(filler.hitParticle->activeSelf()) << "the splash shows once the column is open";
    EXPECT_NEAR(filler.hitParticle->position().y, 0.0f, 1e-4f);

    const auto appears = StepUntil([&] { return filler.currentBucket() != nullptr; });
    ASSERT_TRUE(appears);
    EXPECT_NEAR(*appears, 0.6, 0.05);
    FillableCollectiblePaint* first = filler.currentBucket();
    EXPECT_NEAR(first->object().position().y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(first->fillAmount, 0.1f);

    const auto full = StepUntil([&] { return first->isFull; });
    ASSERT_TRUE(full);
    EXPECT_NEAR(*full, 0.9, 0.05);
    EXPECT_EQ(stack.Occupant(0, 0), &first->object()) << "handed over at once";
    EXPECT_EQ(filler.currentBucket(), nullptr);
    EXPECT_TRUE(filler.busy());

    // The bucket slides off; the column reopens behind it, and after the busy period the next
    // bucket pops up.
    const auto next = StepUntil([&] { return filler.currentBucket() != nullptr; });
    ASSERT_TRUE(next);
    EXPECT_GE(*next, 0.6 - 1e-3);
    EXPECT_LE(*next, 0.8);
    EXPECT_NE(filler.currentBucket(), first);
    EXPECT_NEAR(filler.currentBucket()->object().position().x, 0.0f, 1e-4f);
}

TEST_F(BucketFillerTest, APainterUnderThePourFillsFromItWhileTheBucketBelowWaits) {
    DroppingFillerLiquid& filler = supply_test::MakeFiller(t);
    ASSERT_TRUE(
        StepUntil([&] { return filler.currentBucket() && filler.currentBucket()->fillAmount >= 0.5f; }));
    FillableCollectiblePaint* bucket = filler.currentBucket();
    const float level = bucket->fillAmount;
    // Untagged, so it does not take the bucket it stands over.
    game::Painter& painter = supply_test::MakePainter(t, "", {0, 0.05f, 0}, 20.0f);
    t.Frame(kStep);  // the painter's capsule joins the world
    const float before = painter.remainigPaintInTank;
    t.RunFor(1.0f, kStep);
    EXPECT_NEAR(painter.remainigPaintInTank - before, 0.36f * 20.0f, 0.36f * 20.0f * kStep * 1.5f);
    EXPECT_FLOAT_EQ(bucket->fillAmount, level);
    EXPECT_NEAR(filler.object().localScale().y, 3.0f - 1.85f, 0.05f) << "the column ends on the painter";
    EXPECT_NEAR(filler.hitParticle->position().y, 1.85f, 0.05f);

    t.world().Destroy(&painter.object());
    ASSERT_TRUE(StepUntil([&] { return bucket->isFull; }, 1.0));
}

TEST_F(BucketFillerTest, ABucketTakenHalfFullIsReplacedOnlyAfterTheColumnReopensAndAWait) {
    DroppingFillerLiquid& filler = supply_test::MakeFiller(t);
    ASSERT_TRUE(
        StepUntil([&] { return filler.currentBucket() && filler.currentBucket()->fillAmount >= 0.5f; }));
    const float level = filler.currentBucket()->fillAmount;
    // Beside the pour, touching the bucket.
    game::Painter& player = supply_test::MakePainter(t, "Player", {0.5f, 0.05f, 0}, 10.0f);
    t.Frame(kStep);
    // The pour filled it one more step while the painter's capsule joined the world.
    EXPECT_NEAR(player.remainigPaintInTank, 0.36f * 10.0f * (level + kStep), 1e-3f);
    EXPECT_EQ(filler.currentBucket(), nullptr);
    t.world().Destroy(&player.object());

    // From the bucket's top (0.8) the column regrows to the ground in 0.4 s, then waits 0.6 s.
    const auto next = StepUntil([&] { return filler.currentBucket() != nullptr; });
    ASSERT_TRUE(next);
    EXPECT_NEAR(*next, 1.0, 0.06);
}

TEST_F(BucketFillerTest, WithTheStackFullTheBucketWaitsUnderThePourUntilASlotFrees) {
    game::BucketStack& stack = supply_test::MakeStack(t, 1, 1);
    DroppingFillerLiquid& filler = supply_test::MakeFiller(t, &stack);
    ASSERT_TRUE(StepUntil([&] { return stack.Occupant(0, 0) != nullptr; }));
    platform::SceneObject* stacked = stack.Occupant(0, 0);
    ASSERT_TRUE(StepUntil([&] { return filler.currentBucket() && filler.currentBucket()->isFull; }));
    FillableCollectiblePaint* waiting = filler.currentBucket();
    t.RunFor(2.0f, kStep);
    EXPECT_EQ(filler.currentBucket(), waiting) << "no room: it stays under the pour";
    EXPECT_NEAR(waiting->object().position().x, 0.0f, 1e-4f);

    t.world().Destroy(stacked);
    const auto handed = StepUntil([&] { return stack.Occupant(0, 0) == &waiting->object(); }, 2.0);
    ASSERT_TRUE(handed);
    EXPECT_LE(*handed, 0.6 + kStep + 1e-3);
}

TEST_F(BucketFillerTest, ATakenBucketComesBackFromThePoolAsANewOneAndIsTakenOnceAgain) {
    game::BucketStack& stack = supply_test::MakeStack(t, 1, 3);
    DroppingFillerLiquid& filler = supply_test::MakeFiller(t, &stack);
    ASSERT_TRUE(StepUntil([&] { return stack.Occupant(0, 0) != nullptr; }));
    platform::SceneObject& bucketObject = *stack.Occupant(0, 0);
    auto& bucket = *bucketObject.GetComponent<FillableCollectiblePaint>();
    t.RunFor(1.2f, kStep);  // slid into its slot
    const glm::vec3 madeScale = bucketObject.localScale();
    const glm::vec3 slot = stack.CalculatePosition(0, 0);
    // Whoever takes a bucket from a slot stands where it stood.
    auto takeAt = [&](const glm::vec3& where) {
        game::Painter& player = supply_test::MakePainter(t, "Player", {where.x, 0.05f, where.z}, 10.0f);
        t.Frame(kStep);
        const float got = player.remainigPaintInTank;
        t.world().Destroy(&player.object());
        return got;
    };

    EXPECT_NEAR(takeAt(slot), 0.36f * 10.0f, 1e-4f);
    EXPECT_TRUE(bucket.used());
    EXPECT_FALSE(bucketObject.activeSelf()) << "back in the pool";
    EXPECT_EQ(stack.Occupant(0, 0), nullptr);

    // The pool hands the last one back first: the pipe's next bucket is this one, made new.
    ASSERT_TRUE(StepUntil([&] { return filler.currentBucket() == &bucket; }, 5.0));
    EXPECT_FALSE(bucket.used());
    EXPECT_FALSE(bucket.isFull);
    EXPECT_FLOAT_EQ(bucket.fillAmount, 0.1f);
    EXPECT_NEAR(bucketObject.position().x, 0.0f, 1e-4f) << "under the pour, not in its old slot";
    EXPECT_GE(bucketObject.localScale().x, madeScale.x * 0.2f - 1e-4f) << "pops up from its made size";
    EXPECT_LT(bucketObject.localScale().x, madeScale.x * 0.5f);
    for (int lane = 0; lane < 3; ++lane)
        EXPECT_NE(stack.Occupant(lane, 0), &bucketObject) << "the stack does not hold it twice";

    // It fills, goes to the stack like any other and is taken once again, once.
    ASSERT_TRUE(StepUntil([&] { return bucket.isFull && filler.currentBucket() != &bucket; }, 3.0));
    EXPECT_FLOAT_EQ(bucketObject.localScale().x, madeScale.x);
    int lane = -1;
    for (int l = 0; l < 3; ++l)
        lane = stack.Occupant(l, 0) == &bucketObject ? l : lane;
    ASSERT_GE(lane, 0);
    t.RunFor(1.2f, kStep);
    EXPECT_NEAR(takeAt(stack.CalculatePosition(lane, 0)), 0.36f * 10.0f, 1e-4f);
    EXPECT_FALSE(bucketObject.activeSelf());
    EXPECT_EQ(stack.Occupant(lane, 0), nullptr);
}

TEST_F(BucketFillerTest, WithoutAStackFullBucketsArePushedAsideInARandomDirection) {
    DroppingFillerLiquid& filler = supply_test::MakeFiller(t);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(
            StepUntil([&] { return filler.currentBucket() && filler.currentBucket()->fillAmount > 0.9f; }));
        FillableCollectiblePaint* bucket = filler.currentBucket();
        ASSERT_TRUE(StepUntil([&] { return filler.currentBucket() == nullptr; }));
        const glm::vec3 from = bucket->object().position();
        t.RunFor(0.3f, kStep);
        const float halfway = glm::distance(bucket->object().position(), from);
        t.RunFor(0.4f, kStep);
        const glm::vec3 moved = bucket->object().position() - from;
        const float distance = std::sqrt(moved.x * moved.x + moved.z * moved.z);
        EXPECT_FLOAT_EQ(moved.y, 0.0f);
        EXPECT_GE(distance, 1.0f - 1e-4f);
        EXPECT_LE(distance, 2.0f + 1e-4f);
        EXPECT_NEAR(halfway, distance / 2.0f, distance * 0.1f) << "evenly over 0.6 s";
    }
}

TEST_F(BucketFillerTest, APipeSwitchedOnLateStartsClosedAndOpens) {
    auto& filler = supply_test::MakePour<DroppingFillerLiquid>(t, {0, 0, 0}, false);
    filler.bucketTemplate = supply_test::LoadTemplate(t, "FillableBucket");
    t.RunFor(2.0f, kStep);
    EXPECT_FLOAT_EQ(filler.object().localScale().y, 3.0f) << "switched off, it was never closed";
    filler.object().SetActive(true);
    t.Frame(kStep);
    EXPECT_NEAR(filler.object().localScale().y, 0.05f, 1e-5f);
    const auto open = StepUntil([&] { return filler.scaleY() >= filler.fullScaleY(); });
    ASSERT_TRUE(open);
    EXPECT_NEAR(*open, 1.5, 0.05);
    EXPECT_TRUE(StepUntil([&] { return filler.currentBucket() != nullptr; }, 1.0));
}

TEST_F(BucketFillerTest, ThePourSplashAndNewBucketsTakeTheColourOnlyWithABank) {
    DroppingFillerLiquid& filler = supply_test::MakeFiller(t);
    auto* stream = filler.object().children()[0]->GetComponent<platform::Renderer>();
    filler.SetColor(game::PaintColor::YELLOW);
    filler.FindAndSetColor();
    EXPECT_EQ(filler.paintColor, game::PaintColor::RED);
    EXPECT_EQ(stream->sharedMaterial(), nullptr);

    painting_test::Palettes palettes;
    game::PaintMaterialBank& bank = supply_test::MakeBank(t, palettes);
    bank.paintColor0 = game::PaintColor::BLUE;
    filler.FindAndSetColor();
    EXPECT_EQ(filler.paintColor, game::PaintColor::BLUE);
    EXPECT_EQ(stream->sharedMaterial(), palettes.palettes[3]->flowingMaterial.get());
    EXPECT_FLOAT_EQ(filler.hitParticle->GetComponent<platform::ParticleSystem>()->startColor.x, 0.3f);
    ASSERT_TRUE(StepUntil([&] { return filler.currentBucket() != nullptr; }));
    EXPECT_EQ(filler.currentBucket()->paintColor, game::PaintColor::BLUE);
}

// The bank's colour pass at creation reaches every filler and bucket the scene holds.
TEST_F(BucketFillerTest, TheLevelsColourPassReachesFillersAndBuckets) {
    painting_test::Palettes palettes;
    painting_test::StagedScene scene(t.world());
    platform::SceneObject& pipe = scene.Add("Pipe");
    auto* filler = pipe.AddComponent<DroppingFillerLiquid>();
    platform::SceneObject& loose = scene.Add("Loose");
    scene.Add("Paint", &loose);
    scene.Add("Body", &loose).AddComponent<platform::MeshRenderer>();
    auto* bucket = loose.AddComponent<game::CollectiblePaint>();
    platform::SceneObject& off = scene.Add("Switched Off");
    off.SetActive(false);
    auto* later = off.AddComponent<game::CollectiblePaint>();
    auto* bank = scene.Add("Bank").AddComponent<game::PaintMaterialBank>();
    bank->palettes = palettes.Refs();
    bank->paintColor0 = game::PaintColor::PINK;
    scene.GoLive();
    EXPECT_EQ(filler->paintColor, game::PaintColor::PINK);
    EXPECT_EQ(bucket->paintColor, game::PaintColor::PINK);
    EXPECT_EQ(loose.children()[1]->GetComponent<platform::Renderer>()->sharedMaterial(),
              palettes.palettes[4]->bucketMaterial.get());
    EXPECT_EQ(later->paintColor, game::PaintColor::RED) << "inactive at creation: not recoloured";
}

}  // namespace

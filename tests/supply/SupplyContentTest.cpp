// The game's paint supply content: the bucket, pipe, pour and effect templates carry what the
// components expect of them, and the first job has a working pipe, buckets on the way in and a
// tank at level 0 that holds a small share of what the house needs.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/painting/PaintMaterialBank.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/Player.h"
#include "game/services/ParticleManager.h"
#include "game/supply/BucketStack.h"
#include "game/supply/DroppingFillerLiquid.h"
#include "game/supply/DroppingLiquid.h"
#include "game/supply/FillableCollectiblePaint.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "tests/supply/SupplyTestSupport.h"

using testing_support::TestEngine;

namespace {

// Reads the index from the running engine's own layer table, so the tests name layers and never
// depend on their order.
int Layer(TestEngine& t, const char* name) {
    return t->content().layers().IndexOf(name);
}

// Both templates go through the same checks, then the fillable one is instantiated again for the
// reference that it alone carries.
TEST(SupplyContent, BucketsAreTaggedLayeredTriggersWithPaintInsideAndABody) {
    TestEngine t(testing_support::GameContentOptions());
    for (const char* name : {"Bucket", "FillableBucket"}) {
        SCOPED_TRACE(name);
        platform::SceneObject* bucket =
            t.world().Instantiate(supply_test::LoadTemplate(t, name), {0, 0.5f, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(bucket->CompareTag("Bucket"));
        EXPECT_EQ(bucket->layer(), Layer(t, "Bucket"));
        auto* collider = bucket->GetComponent<platform::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger) << "taken by walking in: a share of the tank";
        // The copy's origin is put at y = 0.5, so a lowest point of 0 means the collider reaches
        // half a unit below the origin.
        EXPECT_NEAR(collider->WorldBounds().min.y, 0.0f, 1e-4f) << "standing on the ground";
        ASSERT_NE(bucket->GetComponent<game::CollectiblePaint>(), nullptr);
        // Asserted because the next two lines index children 0 and 1. The first child may carry
        // its renderer anywhere below it, while the second must carry one itself: the first job
        // test reads the bucket's material from that same child.
        ASSERT_GE(bucket->children().size(), 2u);
        EXPECT_NE(bucket->children()[0]->GetComponentInChildren<platform::Renderer>(), nullptr);
        EXPECT_NE(bucket->children()[1]->GetComponent<platform::Renderer>(), nullptr);
    }
    auto* fillable =
        t.world()
            .Instantiate(supply_test::LoadTemplate(t, "FillableBucket"), {3, 0.5f, 0}, glm::quat(1, 0, 0, 0))
            ->GetComponent<game::FillableCollectiblePaint>();
    ASSERT_NE(fillable, nullptr);
    // Asserted before the pointer is followed. The plane must be this copy's own first child, so a
    // reference to an object outside the copy fails the comparison.
    ASSERT_TRUE(fillable->paintPlane);
    EXPECT_EQ(fillable->paintPlane.get(), fillable->object().children()[0]);
}

TEST(SupplyContent, ThePipePoursFromItsSpoutOntoTheGroundUnderItsPipePointAndFeedsItsStack) {
    TestEngine t(testing_support::GameContentOptions());
    // Placed away from the origin and given a quarter turn, so the later x and z comparison also
    // covers how the pipe's position and rotation carry over to its children.
    platform::SceneObject* pipe =
        t.world().Instantiate(supply_test::LoadTemplate(t, "Pipe"), {4, 0, 2},
                              glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto* filler = pipe->GetComponentInChildren<game::DroppingFillerLiquid>();
    ASSERT_NE(filler, nullptr);
    const platform::SceneObject& column = filler->object();
    EXPECT_NEAR(column.up().y, -1.0f, 1e-5f) << "pours straight down";
    // The column starts at the spout and points down, so its y scale acts as its length: a spout 3
    // units up needs a scale of 3 to end at y = 0.
    EXPECT_NEAR(column.localScale().y, column.position().y, 1e-4f) << "fully open it reaches the ground";
    EXPECT_TRUE(filler->fillMask.Contains(Layer(t, "Bucket")));
    EXPECT_TRUE(filler->fillMask.Contains(0)) << "painters";
    EXPECT_FALSE(filler->fillMask.Contains(Layer(t, "Ground"))) << "or no bucket would ever appear";
    // All three must be set before going on, as the lines below follow the stack and the splash.
    ASSERT_TRUE(filler->bucketTemplate && filler->bucketStack && filler->hitParticle);
    EXPECT_EQ(filler->bucketStack->object().parent(), pipe);
    EXPECT_NE(filler->hitParticle->GetComponent<platform::ParticleSystem>(), nullptr);

    // Looked up while the pipe is the only template instantiated here, so the count of one belongs
    // to it. The point must share the column's x and z; its height is left open.
    const std::vector<platform::SceneObject*> points = t.world().FindAllWithTag("PipePoint");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0]->position().x, column.position().x, 1e-4f);
    EXPECT_NEAR(points[0]->position().z, column.position().z, 1e-4f);

    auto* pour =
        t.world()
            .Instantiate(supply_test::LoadTemplate(t, "DecorativePour"), {-4, 0, 0}, glm::quat(1, 0, 0, 0))
            ->GetComponentInChildren<game::DroppingLiquid>();
    ASSERT_NE(pour, nullptr);
    EXPECT_NEAR(pour->object().up().y, -1.0f, 1e-5f);
    EXPECT_NEAR(pour->object().localScale().y, pour->object().position().y, 1e-4f);
    EXPECT_TRUE(pour->hitParticle);
}

// The order of the list is part of what is checked: index 0 must be the splash and index 1 the
// taken bucket.
TEST(SupplyContent, TheEffectsAreTheWaterSplashThenTheTakenBucketPlayingOnce) {
    TestEngine t(testing_support::GameContentOptions());
    auto* effects =
        t.world()
            .Instantiate(supply_test::LoadTemplate(t, "ParticleEffects"), {0, 0, 0}, glm::quat(1, 0, 0, 0))
            ->GetComponent<game::ParticleManager>();
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(effects->particleEffectTemplates.size(), 2u);
    EXPECT_EQ(effects->particleEffectTemplates[0]->name(), "effects/WaterSplash");
    EXPECT_EQ(effects->particleEffectTemplates[1]->name(), "effects/BucketTaken");
    // The manager's children are read only after a frame has run. On each of them, looping off
    // together with playOnAwake on is what playing once comes down to.
    t.Frame();
    for (platform::SceneObject* copy : effects->object().children()) {
        auto* system = copy->GetComponent<platform::ParticleSystem>();
        ASSERT_NE(system, nullptr) << copy->name();
        EXPECT_FALSE(system->looping) << copy->name();
        EXPECT_TRUE(system->playOnAwake) << copy->name();
    }
}

// Loads the real scene and lets it run, then checks the state it has reached: the buckets first,
// then the tank against the house.
TEST(SupplyContent, TheFirstJobsPipeMakesBucketsInTheLevelsColourAndTheTankHoldsLittle) {
    TestEngine t(testing_support::GameContentOptions());
    ASSERT_TRUE(t->scenes().LoadNow(t->content().SceneIndex("FirstJob")));
    // Five seconds of engine time, within which the pipe must have produced at least one bucket
    // for the count below.
    t.RunFor(5.0f);
    game::PaintMaterialBank* bank = game::PaintMaterialBank::instance.get();
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(game::ParticleManager::Instance.get(), nullptr);
    EXPECT_FALSE(t.world().FindAllWithTag("PipePoint").empty());

    int loose = 0;
    int filled = 0;
    // The search by base type also returns the fillable buckets, so the cast sorts each one into
    // exactly one of the two counts.
    for (game::CollectiblePaint* bucket : t.world().FindAll<game::CollectiblePaint>()) {
        (dynamic_cast<game::FillableCollectiblePaint*>(bucket) ? filled : loose) += 1;
        EXPECT_EQ(bucket->paintColor, bank->paintColor0);
        // Compares material pointers, so the bucket must use the bank's own material and not
        // merely one that looks the same.
        EXPECT_EQ(bucket->object().children()[1]->GetComponent<platform::Renderer>()->sharedMaterial(),
                  bank->GetBucketMaterial(bank->paintColor0).get());
    }
    // Lower bounds, so adding buckets to the scene or a faster pipe does not break the test.
    EXPECT_GE(loose, 3);
    EXPECT_GE(filled, 1) << "the pipe has made its first bucket";

    // The house's need is the sum over every part of its needed paint plus its threshold.
    float housePaint = 0.0f;
    for (game::PaintablePart* part : t.world().FindAll<game::PaintablePart>())
        housePaint += part->neededPaint + part->treshold;
    auto* player = t.world().FindFirst<game::Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->level, 0);
    // Three full tanks must still fall short: with a tank of 10, the parts together have to need
    // more than 30.
    EXPECT_LT(player->maxPaintInTank * 3.0f, housePaint) << "a newcomer refills several times";
    EXPECT_FLOAT_EQ(player->remainigPaintInTank, 0.0f) << "and fills up first";
}

}  // namespace

// Paint buckets: what a painter gets through the trigger (a share of its own tank) and through a
// solid collision (the bucket's paint, with the tinted effect), that a bucket gives paint once,
// who may take one, the fill level and its paint surface, and the bucket's colours.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "game/services/ParticleManager.h"
#include "game/supply/CollectiblePaint.h"
#include "game/supply/FillableCollectiblePaint.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "tests/supply/SupplyTestSupport.h"

using game::CollectiblePaint;
using game::FillableCollectiblePaint;
using game::PaintColor;
using supply_test::kStep;
using supply_test::LoadTemplate;
using supply_test::MakePainter;
using testing_support::TestEngine;

namespace {

// Identity rotation, written with the w component first; buckets are placed upright with it.
const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

class BucketTest : public ::testing::Test {
protected:
    // Instantiates the named template in the fixture's world and returns its bucket component. The
    // lookup by base type also finds a FillableCollectiblePaint, so callers that load
    // "FillableBucket" may downcast the result. The template check cannot abort here because the
    // function returns a value, so a wrong name is reported and execution carries on.
    CollectiblePaint& Place(const char* templateName, const glm::vec3& position) {
        const platform::TemplateRef what = LoadTemplate(t, templateName);
        EXPECT_TRUE(what);
        platform::SceneObject* copy = t.world().Instantiate(what, position, kNoTurn);
        return *copy->GetComponent<CollectiblePaint>();
    }

    // This world starts without a paint bank, which the colour test depends on; a test that needs
    // colours adds one itself.
    TestEngine t{supply_test::SupplyContent()};
    painting_test::Palettes palettes;
};

// A trigger pick-up is scaled by the painter's tank and ignores the bucket's amount: amount 4 with
// a tank of 20 still gives 0.36 * 20 = 7.2. A collision ignores the tank and gives amount times
// level, 1.0 * 0.5 = 0.5. The level scales the trigger's share as well, 0.36 * 10 * 0.5 = 1.8.
TEST_F(BucketTest, TheTriggerGivesAShareOfTheTankAndACollisionTheBucketsPaint) {
    struct Case {
        const char* name;
        const char* bucket;
        float amount;
        std::optional<float> fill;  // for a fillable bucket
        float capacity;
        float expected;
        bool effect;
    };
    const Case cases[] = {
        {"plain bucket by trigger: 0.36 of the tank", "Bucket", 1.0f, {}, 10.0f, 3.6f, false},
        {"whatever its amount", "Bucket", 4.0f, {}, 20.0f, 7.2f, false},
        {"half-full bucket by trigger", "FillableBucket", 1.0f, 0.5f, 10.0f, 1.8f, false},
        {"half-full bucket by collision: half its paint", "SolidFillable", 1.0f, 0.5f, 10.0f, 0.5f, true},
        {"plain bucket by collision: its paint", "SolidBucket", 2.0f, {}, 10.0f, 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine instead of the fixture's, so an effect played in one case
        // cannot be found by the search in the next.
        TestEngine e(supply_test::SupplyContent());
        supply_test::MakeBank(e, palettes);
        auto* effects = e.world().CreateObject("Effects").AddComponent<game::ParticleManager>();
        effects->particleEffectTemplates = {LoadTemplate(e, "Puff"), LoadTemplate(e, "Puff")};
        // With one pooled copy per template, the manager's second child is the copy for effect 1,
        // which the last check relies on.
        effects->poolSize = 1;
        e.Frame(kStep);

        // "SolidFillable" is not a template but a marker in the table: it loads "FillableBucket"
        // and turns its trigger into a solid collider before the first physics step sees it.
        const bool solidFillable = std::string_view(c.bucket) == "SolidFillable";
        platform::SceneObject* object = e.world().Instantiate(
            LoadTemplate(e, solidFillable ? "FillableBucket" : c.bucket), {0, 0.5f, 0}, kNoTurn);
        if (solidFillable)
            object->GetComponent<platform::BoxCollider>()->isTrigger = false;
        auto* bucket = object->GetComponent<CollectiblePaint>();
        bucket->amount = c.amount;
        bucket->SetColor(PaintColor::BLUE);
        // The downcast holds because only rows that load "FillableBucket" set a fill.
        if (c.fill)
            static_cast<FillableCollectiblePaint*>(bucket)->fillAmount = *c.fill;
        // The handle turns null once the object is destroyed, so it can be tested after the frame,
        // when the raw bucket pointer may dangle.
        const platform::Handle<platform::SceneObject> handle = object;
        game::Painter& painter = MakePainter(e, "Player", {0.2f, 0, 0}, c.capacity);
        e.Frame(kStep);

        EXPECT_NEAR(painter.remainigPaintInTank, c.expected, 1e-4f);
        EXPECT_FALSE(handle) << "taken buckets are gone";
        platform::ParticleSystem* played = nullptr;
        // Idle pooled copies must stay out of this search, or the null check for trigger pick-ups
        // would fail.
        for (platform::ParticleSystem* system : e.world().FindAll<platform::ParticleSystem>())
            played = system;
        if (!c.effect) {
            EXPECT_EQ(played, nullptr) << "a pick-up through the trigger plays nothing";
            continue;
        }
        ASSERT_NE(played, nullptr);
        // The painter stands at height 0 and the bucket at 0.5, so the height tells which of them
        // the effect was placed at.
        EXPECT_NEAR(played->object().position().y, 0.5f, 1e-4f) << "at the bucket";
        EXPECT_FLOAT_EQ(played->startColor.x, 0.3f) << "in the blue palette's particle colour";
        EXPECT_EQ(played, effects->object().children()[1]->GetComponent<platform::ParticleSystem>())
            << "effect 1";
    }
}

TEST_F(BucketTest, ABucketGivesPaintOnceEvenToContactsInTheSameStep) {
    const platform::Handle<CollectiblePaint> shared = &Place("Bucket", {0, 0.5f, 0});
    game::Painter& first = MakePainter(t, "Player", {0.25f, 0, 0});
    game::Painter& second = MakePainter(t, "Worker", {-0.25f, 0, 0});
    t.Frame(kStep);
    EXPECT_FALSE(shared) << "taken";
    // Either painter may be served first, so only the sum is fixed: one share of 3.6, where a
    // double pick-up would give 7.2.
    EXPECT_NEAR(first.remainigPaintInTank + second.remainigPaintInTank, 3.6f, 1e-4f);

    // A bucket with a trigger and a solid collider: the trigger and the collision in one step.
    CollectiblePaint& placed = Place("Bucket", {5, 0.5f, 0});
    const platform::Handle<CollectiblePaint> both = &placed;
    placed.object().AddComponent<platform::SphereCollider>()->radius = 0.2f;
    game::Painter& third = MakePainter(t, "Player", {5.1f, 0, 0});
    t.Frame(kStep);
    t.Frame(kStep);
    EXPECT_FALSE(both) << "taken";
    const float got = third.remainigPaintInTank;
    // Which contact is reported first is left open: the trigger gives 0.36 * 10 = 3.6, the
    // collision the bucket's amount of 1. Taking both would give 4.6 and fail.
    EXPECT_TRUE(std::abs(got - 3.6f) < 1e-4f || std::abs(got - 1.0f) < 1e-4f) << got;
}

// Each candidate lacks one requirement: the first is a painter without a tag, the visitor has the
// tag but no painter, and the arm has a tag while its painter sits on the parent.
TEST_F(BucketTest, OnlyTaggedPaintersTakeBuckets) {
    const platform::Handle<CollectiblePaint> bucket = &Place("Bucket", {0, 0.5f, 0});
    game::Painter& untagged = MakePainter(t, "", {0.2f, 0, 0});
    platform::SceneObject& visitor = t.world().CreateObject("Visitor");
    visitor.SetTag("Player");
    // Without gravity the visitor stays in contact with the bucket through both frames.
    visitor.AddComponent<platform::RigidBody>()->useGravity = false;
    visitor.AddComponent<platform::SphereCollider>()->center = {0, 0.5f, 0};
    t.Frame(kStep);
    t.Frame(kStep);
    ASSERT_TRUE(bucket);
    EXPECT_FALSE(bucket->used());
    EXPECT_FLOAT_EQ(untagged.remainigPaintInTank, 0.0f);

    // The painter must be on the object that touches the bucket, not on its parent.
    game::Painter& carrier = MakePainter(t, "Worker", {10, 0, 0});
    // With the carrier's own capsule off, only the arm's sphere can touch the bucket.
    carrier.object().GetComponent<platform::CapsuleCollider>()->SetEnabled(false);
    platform::SceneObject& arm = t.world().CreateObject("Arm", &carrier.object());
    arm.SetTag("Worker");
    arm.AddComponent<platform::SphereCollider>()->radius = 0.3f;
    CollectiblePaint& near = Place("Bucket", {10, 0.3f, 0});
    t.Frame(kStep);
    t.Frame(kStep);
    EXPECT_FALSE(near.used());

    // A proper painter now takes the same bucket, which shows that the earlier refusals were not
    // due to a bucket nobody could take.
    game::Painter& worker = MakePainter(t, "Worker", {0, 0, 0.2f});
    t.Frame(kStep);
    EXPECT_FALSE(bucket) << "taken";
    EXPECT_NEAR(worker.remainigPaintInTank, 3.6f, 1e-4f);
}

TEST_F(BucketTest, FillingKeepsTheLevelWithinEmptyAndFullAndStopsOnceFull) {
    struct Case {
        const char* name;
        float start;
        std::vector<float> changes;
        float level;
        bool full;
    };
    // Changes are applied in order and the result of the last one is checked. In the final row 0.9
    // + 0.2 is capped at 1 and latches the bucket full, so the following -0.5 has no effect.
    const Case cases[] = {
        {"a fill that overshoots stops at exactly 1", 0.9f, {0.5f}, 1.0f, true},
        {"filling in steps reaches full", 0.1f, {0.45f, 0.45f}, 1.0f, true},
        {"a negative change lowers the level", 0.6f, {-0.2f}, 0.4f, false},
        {"never below empty", 0.3f, {-1.0f}, 0.0f, false},
        {"a full bucket takes nothing more out", 0.9f, {0.2f, -0.5f}, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& bucket = static_cast<FillableCollectiblePaint&>(Place("FillableBucket", {0, 0.5f, 0}));
        bucket.fillAmount = c.start;
        bool full = false;
        for (float change : c.changes)
            full = bucket.Fill(change);
        EXPECT_NEAR(bucket.fillAmount, c.level, 1e-6f);
        EXPECT_EQ(full, c.full);
        EXPECT_EQ(bucket.isFull, c.full);
        // The paint held is the amount scaled by the level, the same product a collision hands
        // over.
        EXPECT_NEAR(bucket.GetFillAmount(), bucket.amount * c.level, 1e-6f);
        // The next case places its bucket at the same spot, so this one is cleared away first.
        t.world().Destroy(&bucket.object());
        t.Frame(kStep);
    }
}

TEST_F(BucketTest, ThePaintSurfaceSinksAndNarrowsWithTheLevelAndStaysOnceFull) {
    auto& bucket = static_cast<FillableCollectiblePaint&>(Place("FillableBucket", {0, 0.5f, 0}));
    platform::SceneObject& surface = *bucket.paintPlane;
    t.Frame(kStep);  // first active: shown at the starting level 0.1
    // Authored (full): y 0.25, scale (0.5, 0.1, 0.5); planeMoveAmount 0.5, smallest scale 0.7.
    EXPECT_NEAR(surface.localPosition().y, 0.25f - 0.9f * 0.5f, 1e-5f);
    // The scale runs from 0.7 when empty to 1 when full: 0.7 + 0.3 * 0.1 = 0.73 at the starting
    // level.
    EXPECT_NEAR(surface.localScale().x, 0.5f * 0.73f, 1e-5f);
    EXPECT_NEAR(surface.localScale().y, 0.1f * 0.73f, 1e-5f);

    bucket.Fill(0.4f);
    // The level is now 0.1 + 0.4 = 0.5, so the surface sinks by half of the move amount and the
    // scale factor is 0.7 + 0.3 * 0.5 = 0.85.
    EXPECT_NEAR(surface.localPosition().y, 0.25f - 0.5f * 0.5f, 1e-5f);
    EXPECT_NEAR(surface.localScale().z, 0.5f * 0.85f, 1e-5f);

    EXPECT_TRUE(bucket.Fill(2.0f));
    EXPECT_NEAR(surface.localPosition().y, 0.25f, 1e-5f);
    EXPECT_NEAR(surface.localScale().x, 0.5f, 1e-5f);
    // A height that no level produces, so any later rewrite of the surface by Fill would show.
    surface.SetLocalPosition({0, 7, 0});
    EXPECT_TRUE(bucket.Fill(-0.5f));
    EXPECT_FLOAT_EQ(surface.localPosition().y, 7.0f) << "a full bucket leaves its surface alone";
}

TEST_F(BucketTest, ColoursComeFromThePaintBankOnly) {
    CollectiblePaint& bucket = Place("Bucket", {0, 0.5f, 0});
    // Child order matters: the first child is the paint inside and gets the flowing material, the
    // second is the body and gets the bucket material.
    platform::Renderer* paint = bucket.object().children()[0]->GetComponent<platform::Renderer>();
    platform::Renderer* body = bucket.object().children()[1]->GetComponent<platform::Renderer>();
    bucket.SetColor(PaintColor::GREEN);
    // The requested colour is not remembered either, which is why SetColor is called again once
    // the bank exists.
    EXPECT_EQ(bucket.paintColor, PaintColor::RED) << "without a bank nothing changes";
    EXPECT_EQ(body->sharedMaterial(), nullptr);

    supply_test::MakeBank(t, palettes);
    bucket.SetColor(PaintColor::GREEN);
    EXPECT_EQ(bucket.paintColor, PaintColor::GREEN);
    EXPECT_EQ(body->sharedMaterial(), palettes.palettes[2]->bucketMaterial.get());
    EXPECT_EQ(paint->sharedMaterial(), palettes.palettes[2]->flowingMaterial.get())
        << "the paint inside matches the bucket";
}

}  // namespace

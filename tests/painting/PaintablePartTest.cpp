// A paintable part: the threshold, the two progress displays and the cursor, clamping, the
// single completion with its reward, and a painter's lapsing claim.

#include <gtest/gtest.h>

#include "game/painting/PaintablePart.h"
#include "game/painting/Painter.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "tests/painting/PaintingTestSupport.h"

using game::PaintablePart;
using game::PaintInfrastructure;
using painting_test::MakeMaterial;
using testing_support::TestEngine;

namespace {

// Checks a paintable part by calling Paint directly and reading what it changes: the stored paint,
// the band or line that shows it, the cursor, the marker and the painter's claim. MakePart builds
// one wall in either display mode for the tests to feed. The part needs 100 beyond its threshold
// here, so a threshold of 10 makes 110 the full amount, while Paint returns the stored paint
// divided by 100. The engine's clock matters for the reward and the claim, where the tests run it
// forward.
constexpr int kPaintable = 12;

class PaintablePartTest : public ::testing::Test {
protected:
    // Fills in the part while its object is inactive, so that it goes live with mode, threshold,
    // cursor and marker already set. Both displays run from -5 to 5, the range the expected values
    // below are computed from.
    PaintablePart& MakePart(PaintInfrastructure mode, float threshold) {
        platform::SceneObject& object = t.world().CreateObject("Wall");
        object.SetActive(false);
        object.SetLayer(kPaintable);
        object.SetPosition({3.0f, 0.0f, 0.0f});
        if (mode == PaintInfrastructure::Shader) {
            renderer = object.AddComponent<platform::MeshRenderer>();
            wallMaterial = MakeMaterial("WallPaint", {{"_MinY", -5.0f}, {"_MaxY", 5.0f}});
            renderer->SetSharedMaterials({wallMaterial});
        } else {
            line = object.AddComponent<platform::LineRenderer>();
            line->points = {{0.0f, 1.0f, -5.0f}, {0.0f, 1.0f, 5.0f}};
        }
        cursor = &t.world().CreateObject("Cursor", &object);
        cursor->SetLocalPosition({1.0f, 2.0f, 3.0f});
        marker = &t.world().CreateObject("Marker", &object);
        auto* part = object.AddComponent<PaintablePart>();
        part->paintInfrastructure = mode;
        part->treshold = threshold;
        part->paintCursor = cursor;
        part->marker = marker;
        object.SetActive(true);
        t.Frame();
        return *part;
    }

    float CursorZ() const { return cursor->localPosition().z; }

    TestEngine t;
    // Has to follow the engine: members are initialised in order of declaration, and building the
    // manager uses t.
    game::GameManager& manager = painting_test::MakeGameManager(t);
    platform::MeshRenderer* renderer = nullptr;
    platform::MaterialPtr wallMaterial;
    platform::LineRenderer* line = nullptr;
    platform::SceneObject* cursor = nullptr;
    platform::SceneObject* marker = nullptr;
};

TEST_F(PaintablePartTest, ShaderModeRevealsTheWallOnlyPastTheThreshold) {
    PaintablePart& part = MakePart(PaintInfrastructure::Shader, 10.0f);
    const platform::Material* band = part.limiterMaterial();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), band) << "the part draws with its own copy";
    EXPECT_FLOAT_EQ(wallMaterial->GetFloat("_MaxY"), 5.0f);
    EXPECT_FLOAT_EQ(band->GetFloat("_MaxY"), -5.0f);

    EXPECT_FLOAT_EQ(part.Paint(5.0f), 0.05f);
    EXPECT_FLOAT_EQ(band->GetFloat("_MaxY"), -5.0f);
    EXPECT_FLOAT_EQ(CursorZ(), -1.0f) << "halfway from its rest z 3 to -5";

    EXPECT_FLOAT_EQ(part.Paint(5.0f), 0.1f);
    EXPECT_FLOAT_EQ(band->GetFloat("_MaxY"), -5.0f);
    EXPECT_EQ(cursor->localPosition(), glm::vec3(1.0f, 2.0f, -5.0f));

    // 60 in all, less the threshold of 10, is half of the 100 needed: -5 + 0.5 * 10 = 0. The
    // cursor has finished its approach and now moves with the edge of the band.
    EXPECT_FLOAT_EQ(part.Paint(50.0f), 0.6f);
    EXPECT_FLOAT_EQ(band->GetFloat("_MaxY"), 0.0f);
    EXPECT_FLOAT_EQ(CursorZ(), 0.0f);
    EXPECT_FALSE(part.completed);
    EXPECT_TRUE(marker->activeSelf());
}

TEST_F(PaintablePartTest, LineModeCountsTheThresholdAsProgress) {
    PaintablePart& part = MakePart(PaintInfrastructure::Line, 10.0f);
    EXPECT_FLOAT_EQ(line->GetPosition(1).z, -5.0f);
    part.Paint(10.0f);
    // The line counts all the paint, 10 / 100 of its length of 10, and stands at -4 while the
    // cursor, which discounts the threshold, is only at -5. With 60 in all they are at 1 and 0.
    EXPECT_FLOAT_EQ(line->GetPosition(1).z, -4.0f);
    EXPECT_FLOAT_EQ(line->GetPosition(1).y, 1.0f);
    EXPECT_EQ(cursor->localPosition(), glm::vec3(1.0f, 2.0f, -5.0f));
    part.Paint(50.0f);
    EXPECT_FLOAT_EQ(line->GetPosition(1).z, 1.0f);
    EXPECT_FLOAT_EQ(CursorZ(), 0.0f);
}

TEST_F(PaintablePartTest, CompletesOncePaysItsRewardAndLeavesThePaintableLayer) {
    PaintablePart& part = MakePart(PaintInfrastructure::Shader, 10.0f);
    part.Paint(60.0f);
    // More than it needs is clamped; a second call in the same frame pays nothing more.
    EXPECT_FLOAT_EQ(part.Paint(500.0f), 1.1f);
    EXPECT_FLOAT_EQ(part.Paint(5.0f), 1.1f);
    EXPECT_FLOAT_EQ(part.currentPaint, 110.0f);
    EXPECT_TRUE(part.completed);
    EXPECT_FLOAT_EQ(part.completedPercentage, 100.0f);
    EXPECT_FLOAT_EQ(part.limiterMaterial()->GetFloat("_MaxY"), 5.0f);
    EXPECT_FLOAT_EQ(CursorZ(), 5.0f);
    EXPECT_FALSE(marker->activeSelf());
    // Taken while the part is alive: after the run below the part is gone, but the wall object
    // remains.
    platform::SceneObject& wall = part.object();
    EXPECT_EQ(wall.layer(), 0);
    EXPECT_TRUE(part.IsBeingDestroyed());

    t.RunFor(1.0f);
    EXPECT_EQ(painting_test::SelectionCount(t), 5) << "five coins for the default reward of 5";
    EXPECT_EQ(wall.GetComponent<PaintablePart>(), nullptr);
    EXPECT_NE(wall.GetComponent<platform::MeshRenderer>(), nullptr) << "the visuals stay";
}

TEST_F(PaintablePartTest, APaintersClaimLapsesOneSecondAfterItsLastPaint) {
    PaintablePart& part = MakePart(PaintInfrastructure::Line, 0.0f);
    auto* painter = t.world().CreateObject("Painter").AddComponent<game::Painter>();
    part.Paint(1.0f, painter);
    EXPECT_EQ(part.currenctPainter.get(), painter);
    t.RunFor(0.6f);
    part.Paint(1.0f, painter);
    t.RunFor(0.6f);
    EXPECT_EQ(part.currenctPainter.get(), painter) << "the second call renewed the claim";
    // The clock runs from the last paint: 0.6 s after it the claim held, 1.1 s after it the claim
    // is gone.
    t.RunFor(0.5f);
    EXPECT_FALSE(part.currenctPainter);
    EXPECT_FLOAT_EQ(part.currentPaint, 2.0f);
}

TEST_F(PaintablePartTest, WithoutAThresholdTheCursorRestsUntilPaintComes) {
    PaintablePart& part = MakePart(PaintInfrastructure::Line, 0.0f);
    // A call with no paint must not move the cursor off its rest position. With 25 it goes
    // straight to the edge, -5 + 0.25 * 10 = -2.5, with no approach stage.
    part.Paint(0.0f);
    EXPECT_EQ(cursor->localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    part.Paint(25.0f);
    EXPECT_FLOAT_EQ(CursorZ(), -2.5f);
}

}  // namespace

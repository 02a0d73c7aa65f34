// The painter: paint per step from the tank into the chosen wall, the dry tank, the choice of
// the nearest free wall, the wall-completed hook, and the tank's arithmetic.

#include <vector>

#include <gtest/gtest.h>

#include "game/painting/PaintTank.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/Painter.h"
#include "game/painting/Wall.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/LineRenderer.h"
#include "tests/painting/PaintingTestSupport.h"

using game::Painter;
using game::Wall;
using painting_test::kStep;
using testing_support::TestEngine;

namespace {

// A painter that, every physics step, chooses among the walls it is given and paints.
class StepPainter final : public Painter {
public:
    static constexpr std::string_view kTypeName = "StepPainter";
    // Handles, not pointers: a finished wall removes its own behaviour, and its handle then tests
    // false instead of dangling.
    std::vector<platform::Handle<Wall>> inReach;
    bool searchByOverlap = false;
    int dry = 0;
    int completedWalls = 0;
    int strokes = 0;
    void HasNoPaintLeft() override { ++dry; }
    void CompletedWall() override { ++completedWalls; }

protected:
    // Runs one cycle per physics step: choose a wall, then pour paint into it. FindWall searches
    // the world by overlap, while the other branch passes a fixed list to ChooseWall, so tests
    // using it need no colliders. Choosing again before each stroke is what moves the painter on
    // after a wall is finished.
    void OnPhysicsStep() override {
        if (searchByOverlap) {
            FindWall();
            PaintWall();
            return;
        }
        // ChooseWall takes raw pointers, so walls already gone are dropped first. The order of
        // inReach is kept, which matters for ties.
        std::vector<Wall*> live;
        for (const platform::Handle<Wall>& wall : inReach) {
            if (wall)
                live.push_back(wall.get());
        }
        ChooseWall(live);
        PaintWall();
    }
    void OnPaint() override { ++strokes; }
};

class PainterTest : public ::testing::Test {
protected:
    // perSecond is a rate: at 10, a step of 0.02 s pours 0.2 paint, the unit behind the amounts
    // below.
    StepPainter& MakePainter(float tank, float perSecond) {
        platform::SceneObject& object = t.world().CreateObject("Painter");
        auto* painter = object.AddComponent<StepPainter>();
        painter->maxPaintInTank = 10.0f;
        painter->remainigPaintInTank = tank;
        painter->paintAmountPerAction = perSecond;
        return *painter;
    }
    // Adds a collider only on request, for the overlap search. Its box is 1 deep along z and so
    // reaches half a unit to either side of the position.
    game::PaintablePart& MakePart(glm::vec3 position, float needed, int layer = 0, bool collider = false) {
        platform::SceneObject& object = t.world().CreateObject("Wall");
        object.SetPosition(position);
        object.SetLayer(layer);
        if (collider)
            object.AddComponent<platform::BoxCollider>()->size = {0.2f, 2.0f, 1.0f};
        object.AddComponent<platform::LineRenderer>()->points = {{0, 0, -5}, {0, 0, 5}};
        auto* part = object.AddComponent<game::PaintablePart>();
        part->neededPaint = needed;
        return *part;
    }

    TestEngine t;
};

TEST_F(PainterTest, PoursPaintPerSecondTimesTheStepFromTheTankIntoTheWall) {
    StepPainter& painter = MakePainter(10.0f, 10.0f);
    game::PaintablePart& wall = MakePart({0.5f, 0, 0}, 100.0f);
    painter.inReach = {&wall};
    t.Frame(kStep);
    EXPECT_FLOAT_EQ(wall.currentPaint, 0.2f);
    EXPECT_FLOAT_EQ(painter.remainigPaintInTank, 9.8f);
    EXPECT_EQ(painter.strokes, 1);
    EXPECT_EQ(painter.currentWall.get(), &wall);
    EXPECT_FALSE(wall.currenctPainter) << "painting does not claim";
}

TEST_F(PainterTest, ALowTankStillGivesAFullStepThenRunsDry) {
    StepPainter& painter = MakePainter(0.1f, 10.0f);
    game::PaintablePart& wall = MakePart({0.5f, 0, 0}, 100.0f);
    painter.inReach = {&wall};
    t.Frame(kStep);
    // The wall gets the whole 0.2 although only 0.1 was left, and the tank stops at 0 instead of
    // -0.1. The dry hook is called in that same step and again in the next, where no stroke is
    // made.
    EXPECT_FLOAT_EQ(wall.currentPaint, 0.2f);
    EXPECT_FLOAT_EQ(painter.remainigPaintInTank, 0.0f);
    EXPECT_EQ(painter.dry, 1);
    t.Frame(kStep);
    EXPECT_FLOAT_EQ(wall.currentPaint, 0.2f);
    EXPECT_EQ(painter.dry, 2);
    EXPECT_EQ(painter.strokes, 1);
}

TEST_F(PainterTest, PaintsTheNearestFreeWallThenTheNextOnceItIsDone) {
    StepPainter& painter = MakePainter(10.0f, 10.0f);
    game::PaintablePart& far = MakePart({0.0f, 0, 0.9f}, 100.0f);
    game::PaintablePart& near = MakePart({0.3f, 0, 0}, 0.3f);
    game::PaintablePart& claimed = MakePart({0.1f, 0, 0}, 100.0f);
    auto* other = t.world().CreateObject("Other").AddComponent<Painter>();
    // From here on the claim is held by the other painter, and a refused request must leave it
    // untouched. The three steps below take 0.06 s, well within the second a claim lasts, so this
    // wall stays closed although it is the nearest.
    ASSERT_TRUE(other->PaintWallRequest(&claimed));
    EXPECT_FALSE(painter.PaintWallRequest(&claimed));
    EXPECT_EQ(claimed.currenctPainter.get(), other);
    painter.inReach = {&far, &near, &claimed};

    // The near wall needs 0.3: 0.2 in the first step and the rest in the second, after which its
    // behaviour is removed. The handle tells this without touching the dead reference.
    const platform::Handle<game::PaintablePart> nearWall = &near;
    t.Frame(kStep);
    t.Frame(kStep);
    EXPECT_FALSE(nearWall) << "completed, its behaviour removed";
    EXPECT_EQ(painter.completedWalls, 1);
    EXPECT_FLOAT_EQ(far.currentPaint, 0.0f);
    EXPECT_FLOAT_EQ(claimed.currentPaint, 0.0f);

    t.Frame(kStep);
    EXPECT_FLOAT_EQ(far.currentPaint, 0.2f);
    EXPECT_EQ(painter.completedWalls, 1);
}

TEST_F(PainterTest, SearchesTheSphereAroundItOnThePaintableLayersOnly) {
    constexpr int kPaintable = 12;
    constexpr int kOther = 8;
    StepPainter& painter = MakePainter(10.0f, 10.0f);
    painter.searchByOverlap = true;
    painter.paintableMask = platform::LayerMask::Of({kPaintable});
    // Needs less than one stroke of 0.2, so a single step finishes this wall and the second step
    // is free for the next one.
    game::PaintablePart& near = MakePart({0.8f, 0, 0}, 0.15f, kPaintable, true);
    game::PaintablePart& next = MakePart({0, 0, -1.2f}, 100.0f, kPaintable, true);
    game::PaintablePart& otherLayer = MakePart({0.2f, 0, 0}, 100.0f, kOther, true);
    game::PaintablePart& outOfReach = MakePart({0, 0, 2.5f}, 100.0f, kPaintable, true);
    const platform::Handle<game::PaintablePart> nearWall = &near;
    t.Frame(kStep);
    EXPECT_FALSE(nearWall) << "painted in one step, then its behaviour is removed";
    t.Frame(kStep);
    // The box of the next wall reaches into the sphere although its centre is 1.2 away.
    EXPECT_FLOAT_EQ(next.currentPaint, 0.2f);
    EXPECT_FLOAT_EQ(otherLayer.currentPaint, 0.0f);
    EXPECT_FLOAT_EQ(outOfReach.currentPaint, 0.0f);
    EXPECT_EQ(painter.completedWalls, 1);
}

TEST_F(PainterTest, AWallItClaimedItselfStaysChoosable) {
    StepPainter& painter = MakePainter(10.0f, 10.0f);
    game::PaintablePart& wall = MakePart({0.5f, 0, 0}, 100.0f);
    // A claim shuts out other painters only; its holder must still be able to choose the wall.
    ASSERT_TRUE(painter.PaintWallRequest(&wall));
    painter.inReach = {&wall};
    t.Frame(kStep);
    EXPECT_FLOAT_EQ(wall.currentPaint, 0.2f);
}

TEST_F(PainterTest, OfTwoWallsAtTheSameDistanceTheFirstInReachWins) {
    StepPainter& painter = MakePainter(10.0f, 10.0f);
    game::PaintablePart& first = MakePart({1, 0, 0}, 100.0f);
    game::PaintablePart& second = MakePart({-1, 0, 0}, 100.0f);
    // Both are 1 away, so a later wall has to be strictly nearer to replace the first.
    painter.ChooseWall(std::vector<Wall*>{&first, &second});
    EXPECT_EQ(painter.currentWall.get(), &first);
    // Beyond the search limit nothing counts.
    first.object().SetPosition({400, 0, 0});
    second.object().SetPosition({0, 0, 400});
    // The earlier choice must not survive a search that finds nothing within the limit.
    painter.ChooseWall(std::vector<Wall*>{&first, &second});
    EXPECT_FALSE(painter.currentWall);
}

TEST_F(PainterTest, TheTankIsKeptWithinItsCapacityAndShownByItsModel) {
    platform::SceneObject& object = t.world().CreateObject("Painter");
    auto* tank = t.world().CreateObject("Tank", &object).AddComponent<game::PaintTank>();
    auto* painter = object.AddComponent<Painter>();
    painter->maxPaintInTank = 10.0f;
    // The tank is a child object that nobody assigns; after a frame the painter has found it by
    // itself.
    t.Frame();
    ASSERT_EQ(painter->paintTank(), tank);

    // A ratio of 1 is not a full tank: it leaves 3.6 of 10. The model is told the fraction of the
    // capacity, 3.6 / 10 = 0.36 here and 7.5 / 10 = 0.75 at the end.
    painter->AddPaintByRatio(1.0f);
    EXPECT_FLOAT_EQ(painter->remainigPaintInTank, 3.6f);
    EXPECT_FLOAT_EQ(tank->targetAmount, 0.36f);
    // Both ends are clamped: adding 100 stops at the capacity of 10, taking 100 away stops at 0.
    painter->AddPaint(100.0f);
    EXPECT_FLOAT_EQ(painter->remainigPaintInTank, 10.0f);
    painter->AddPaint(-100.0f);
    EXPECT_FLOAT_EQ(painter->remainigPaintInTank, 0.0f);
    painter->SetPaintAmount(7.5f);
    EXPECT_FLOAT_EQ(tank->targetAmount, 0.75f);
}

}  // namespace

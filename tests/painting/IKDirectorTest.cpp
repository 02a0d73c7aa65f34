// The painting arm: the hand and head targets follow the wall and its progress, the spray runs
// while paint steps come and stops a tenth of a second after the last, the solvers' weights
// then fall back, and the spray takes the paint colour.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/painting/IKDirector.h"
#include "game/painting/PaintMaterialBank.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/Painter.h"
#include "platform/animation/ArmIK.h"
#include "platform/animation/LookAtIK.h"
#include "platform/core/Math.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/painting/PaintingTestSupport.h"

using game::IKDirector;
using painting_test::kStep;
using testing_support::TestEngine;

namespace {

// Local height of the hand target at rest; the expected heights below are offsets from it.
constexpr float kHandY0 = 1.2f;
// The rate given to the spray before the scene goes live. The director sets the live rate to zero
// while idle, so it has to remember this value to restore it.
constexpr float kSprayRate = 40.0f;

// A painter at the origin facing +z with an arm (shoulder, elbow, hand), a head, their targets
// and a spray, built as a scene loads.
class PaintingArm : public ::testing::Test {
protected:
    // References are wired before GoLive, so the director and both solvers are complete when they
    // start. The extra frame then brings the arm to its idle state, with the spray's rate at zero,
    // which the tests take as their starting point.
    void SetUp() override {
        painting_test::StagedScene scene(t.world());
        painterObject = &scene.Add("Painter");
        painter = painterObject->AddComponent<game::Painter>();
        painter->maxPaintInTank = 10.0f;
        painter->remainigPaintInTank = 10.0f;
        painter->paintAmountPerAction = 10.0f;
        hand = &scene.Add("Hand Target", painterObject);
        hand->SetLocalPosition({0.3f, kHandY0, 0.5f});
        look = &scene.Add("Look Target", painterObject);
        look->SetLocalPosition({0, 1.6f, 1});
        // The bones hang straight down: shoulder at 1.4, elbow at 1.0, hand at 0.65, a reach of
        // 0.75. The hand target is about 0.54 from the shoulder, so the arm can get there by
        // bending.
        platform::SceneObject& shoulder = scene.Add("Shoulder", painterObject);
        shoulder.SetLocalPosition({0.3f, 1.4f, 0});
        platform::SceneObject& elbow = scene.Add("Elbow", &shoulder);
        elbow.SetLocalPosition({0, -0.4f, 0});
        platform::SceneObject& handBone = scene.Add("Hand", &elbow);
        handBone.SetLocalPosition({0, -0.35f, 0});
        // The spray hangs on the hand bone, not on the hand target, so it moves with the solved
        // arm.
        spray = scene.Add("Spray", &handBone).AddComponent<platform::ParticleSystem>();
        spray->rateOverTime = kSprayRate;
        armSolver = shoulder.AddComponent<platform::ArmIK>();
        armSolver->shoulder = &shoulder;
        armSolver->elbow = &elbow;
        armSolver->hand = &handBone;
        armSolver->target = hand;
        platform::SceneObject& head = scene.Add("Head", painterObject);
        head.SetLocalPosition({0, 1.6f, 0});
        lookSolver = head.AddComponent<platform::LookAtIK>();
        lookSolver->head = &head;
        lookSolver->target = look;
        arm = painterObject->AddComponent<IKDirector>();
        arm->handTarget = hand;
        arm->lookTarget = look;
        arm->squirtParticle = spray;
        scene.GoLive();
        t.Frame(kStep);
    }

    // Builds a wall in the live world, after SetUp has finished staging. Its line runs ten units
    // along z, centred on the object.
    game::PaintablePart& MakeWall(glm::vec3 position, float needed) {
        platform::SceneObject& object = t.world().CreateObject("Wall");
        object.SetPosition(position);
        object.AddComponent<platform::LineRenderer>()->points = {{0, 0, -5}, {0, 0, 5}};
        auto* part = object.AddComponent<game::PaintablePart>();
        part->neededPaint = needed;
        return *part;
    }

    // The engine owns the world; the pointers below are plain references into it and must not be
    // used once it is gone.
    TestEngine t;
    platform::SceneObject* painterObject = nullptr;
    game::Painter* painter = nullptr;
    platform::SceneObject* hand = nullptr;
    platform::SceneObject* look = nullptr;
    platform::ParticleSystem* spray = nullptr;
    platform::ArmIK* armSolver = nullptr;
    platform::LookAtIK* lookSolver = nullptr;
    IKDirector* arm = nullptr;
};

// The local height is the resting height plus (0.5 - completeAmount) times the range of 1. An
// untouched wall gives 1.2 + 0.5 = 1.7 and a finished one 0.7.
TEST_F(PaintingArm, HandHeightFollowsTheWallsProgressAndTheHeadTurnsToTheWall) {
    struct Case {
        float completeAmount;
        float handY;  // local, with a range of 1
    };
    // The last case passes 1.1 to show that progress beyond complete is not clamped: the hand goes
    // on down to 0.6.
    const Case cases[] = {
        {0.0f, kHandY0 + 0.5f}, {0.5f, kHandY0}, {1.0f, kHandY0 - 0.5f}, {1.1f, kHandY0 - 0.6f}};
    const glm::vec3 wall(2, 0.7f, 3);
    for (const Case& c : cases) {
        arm->SetTargets(wall, c.completeAmount);
        // Height is compared in the painter's space, and x and z must keep the values set in
        // SetUp: progress moves the hand vertically and nothing else.
        EXPECT_NEAR(hand->localPosition().y, c.handY, 1e-5f) << c.completeAmount;
        EXPECT_FLOAT_EQ(hand->localPosition().x, 0.3f);
        EXPECT_FLOAT_EQ(hand->localPosition().z, 0.5f);
        // At its own eye height, above the wall's position.
        EXPECT_EQ(look->position(), glm::vec3(2, 1.6f, 3));
    }
}

// SetTargets closes 0.3 of the remaining angle per call, so one call leaves 0.7 of it. After 60
// calls 0.7^60, about 5e-10, is left, which is why the later checks can compare with the final
// direction.
TEST_F(PaintingArm, TheHandTurnsAThirdOfTheWayPerStepUntilItPointsAtTheWall) {
    // Half-way through the wall the aim has no vertical offset: the hand's +y points level at it.
    const glm::vec3 wall(0, 0, 4);
    const glm::quat before = hand->rotation();
    arm->SetTargets(wall, 0.5f);
    // LookRotation turns +z towards the wall, and the 90 degree turn about x brings +y onto that
    // direction. The wall's position serves as the direction because the painter stands at the
    // origin; aiming from the hand target at x = 0.3 would tilt the result sideways.
    const glm::quat aim =
        platform::math::LookRotation(wall, platform::math::kUp) * platform::math::Euler(90, 0, 0);
    EXPECT_NEAR(platform::math::Angle(hand->rotation(), aim), 0.7f * platform::math::Angle(before, aim),
                0.01f);
    for (int i = 0; i < 60; ++i)
        arm->SetTargets(wall, 0.5f);
    const glm::vec3 pointing = hand->rotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(glm::distance(pointing, glm::vec3(0, 0, 1)), 1e-3f);
    // At the start of a wall the aim is raised by half the range.
    for (int i = 0; i < 60; ++i)
        arm->SetTargets(wall, 0.0f);
    // The aim is now (0, 0.5, 4), about 7 degrees above level. The turn starts from the level aim
    // reached above, so this also shows that a settled hand follows a changed target.
    const glm::vec3 raised = hand->rotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(glm::distance(raised, glm::normalize(glm::vec3(0, 0.5f, 4))), 1e-3f);
}

TEST_F(PaintingArm, OneStepSpraysForATenthOfASecondThenTheWeightsFall) {
    EXPECT_FLOAT_EQ(spray->rateOverTime, 0.0f) << "nothing sprays before the first paint step";
    // The call switches painting, the spray and the three weights on by itself; no frame runs
    // before the checks.
    arm->SetTargets({0, 0, 2}, 0.2f);
    EXPECT_TRUE(arm->painting());
    EXPECT_FLOAT_EQ(spray->rateOverTime, kSprayRate);
    EXPECT_FLOAT_EQ(armSolver->positionWeight, 1.0f);
    EXPECT_FLOAT_EQ(armSolver->rotationWeight, 1.0f);
    EXPECT_FLOAT_EQ(lookSolver->positionWeight, 1.0f);
    // Four steps of 0.02 s stay inside the 0.1 s window and six pass it. Five would land on the
    // limit, where rounding could decide the result.
    t.Frames(4, kStep);  // 0.08 s
    EXPECT_FLOAT_EQ(spray->rateOverTime, kSprayRate);
    EXPECT_FLOAT_EQ(lookSolver->positionWeight, 1.0f) << "weights hold while painting";
    t.Frames(2, kStep);  // 0.12 s
    EXPECT_FALSE(arm->painting());
    EXPECT_FLOAT_EQ(spray->rateOverTime, 0.0f);
    // Starts from the weight as it stands, since the fall may have begun within the frames above.
    // Each step then multiplies it by 0.7, so about 0.17 of it is left after five, and the arm's
    // two weights must keep the same value.
    float expected = lookSolver->positionWeight;
    for (int step = 0; step < 5; ++step) {
        t.Frame(kStep);
        expected *= 0.7f;
        EXPECT_NEAR(lookSolver->positionWeight, expected, 1e-6f) << step;
        EXPECT_FLOAT_EQ(armSolver->positionWeight, lookSolver->positionWeight);
        EXPECT_FLOAT_EQ(armSolver->rotationWeight, lookSolver->positionWeight);
    }
}

// Here SetTargets is reached through Painter::PaintWall instead of being called by the test, which
// covers the link between painter and director.
TEST_F(PaintingArm, APainterPaintingAWallDrivesTheArmEveryStep) {
    // A painter that paints every physics step the wall it is given.
    game::PaintablePart& wall = MakeWall({0.5f, 0, 0}, 100.0f);
    for (int step = 0; step < 20; ++step) {
        ASSERT_TRUE(painter->PaintWallRequest(&wall));
        painter->PaintWall();
        // Releases the wall by hand, so that the request at the start of the next step can claim
        // it again.
        wall.currenctPainter = nullptr;
        t.Frame(kStep);
        // The steps come 0.02 s apart, well within the 0.1 s window, so painting must not drop out
        // between them.
        ASSERT_TRUE(arm->painting()) << step;
        ASSERT_FLOAT_EQ(spray->rateOverTime, kSprayRate) << step;
    }
    EXPECT_EQ(look->position(), glm::vec3(0.5f, 1.6f, 0));
    // The bounds are the heights for progress 0 and 1; lying strictly between them means the wall
    // has been started but not finished.
    EXPECT_LT(hand->localPosition().y, kHandY0 + 0.5f) << "the hand moves with the wall's progress";
    EXPECT_GT(hand->localPosition().y, kHandY0 - 0.5f);
    EXPECT_GT(spray->particles().size(), 0u) << "the spray has emitted";
    t.Frames(6, kStep);
    EXPECT_FLOAT_EQ(spray->rateOverTime, 0.0f);
    EXPECT_LT(lookSolver->positionWeight, 1.0f);
}

// The colour is set on the painter, which passes it to the director. Without a bank the director
// must keep both its own colour and the spray's.
TEST_F(PaintingArm, TheSprayTakesThePaintColourOnlyWithAPaintBank) {
    const glm::vec4 before = spray->startColor;
    painter->SetColor(game::PaintColor::BLUE);
    EXPECT_EQ(spray->startColor, before) << "no paint bank: nothing changes";
    EXPECT_EQ(arm->paintColor, game::PaintColor::RED);

    painting_test::Palettes palettes;
    painting_test::StagedScene scene(t.world());
    scene.Add("Bank").AddComponent<game::PaintMaterialBank>()->palettes = palettes.Refs();
    scene.GoLive();
    // Blue is set again because the first call was ignored; setting it explicitly also keeps the
    // result independent of the colour the bank chose for the level.
    painter->SetColor(game::PaintColor::BLUE);
    EXPECT_EQ(arm->paintColor, game::PaintColor::BLUE);
    EXPECT_EQ(spray->startColor, palettes.palettes[3]->particleColor);
}

}  // namespace

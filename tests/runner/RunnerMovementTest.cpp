// The runner controllers on real colliders: the lateral target within bounds that "Block"
// walls shrink, the ground following and the fall where there is no ground, the turn back to
// the track, and what each twin does with drags made while it is switched off.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/camera/CharacterMovementAccelerated.h"
#include "game/camera/CharacterMovementAcceleratedFixed.h"
#include "game/input/InputHandler.h"
#include "platform/core/Math.h"
#include "tests/runner/RunnerTestSupport.h"

using game::CharacterMovementAccelerated;
using game::CharacterMovementAcceleratedFixed;
using game::RunnerMovement;
using runner_test::kStep;
using runner_test::RunnerScene;

namespace {

// Drives the runner controllers through short scenes built from boxes and compares positions and
// targets with hand-computed values. A test lays the ground and walls, creates a runner with its
// settings, and steps the scene so that it measures the screen and its surroundings. Drags are
// sent through a static input event and show up in the lateral target on a following step, so a
// step must come between a drag and its check. Most tests use the fixed-step controller; the last
// ones also compare it with the frame-driven twin.
void Drag(float pixels) {
    game::InputHandler::OnMove.Fire({pixels, 0.0f});
}

// Walls are boxes one unit thick whose face toward the runner is at faceX.
struct BoundsCase {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits or underscores.
    const char* name;
    std::vector<float> wallFaces;  // x of each wall's inner face; the runner stands at x = 0
    float drag;                    // pixels of a 540-pixel screen (x 2 for the 1080 reference)
    float expected;                // the lateral target after the drag
};

class RunnerBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(RunnerBounds, TheTargetStopsAtTheBoundOrShortOfABlockWall) {
    const BoundsCase& c = GetParam();
    RunnerScene scene;
    scene.Ground(-5, 5);
    for (float face : c.wallFaces) {
        // Places the one-unit box outward from its face: a face at 3 gives a center of 3.5, and a
        // face at -1 gives -1.5.
        const float center = face > 0.0f ? face + 0.5f : face - 0.5f;
        scene.Box("Wall", {center, 1.0f, 0.0f}, {1.0f, 3.0f, 2.0f}, "Block");
    }
    // A box on another layer is no wall.
    scene.Box("Fence", {1.5f, 1.0f, 0.0f}, {1.0f, 3.0f, 2.0f}, "Default");
    // The fence above has its near face at x = 1, so if it counted as a wall, the cases expecting
    // 1, 3 or more would stop at 0.98.
    auto& runner =
        scene.Runner<CharacterMovementAcceleratedFixed>({0, 0, 0}, [](auto& r) { r.isActive = true; });
    scene.Step();
    // 1080 / 540 = 2. The expected targets all build on this factor, so the test ends here if it
    // is wrong.
    ASSERT_FLOAT_EQ(runner.sceenCoef, 2.0f);

    Drag(c.drag);
    scene.Step();

    EXPECT_NEAR(runner.xAmount(), c.expected, 1e-4f);
}

// 25 pixels x 2 = 50 reference pixels move the target by 1 unit, so 1000 pixels ask for 40 and
// always hit a limit. That limit is 3 without a wall, or the wall's face less 0.02. A wall in
// reach replaces the bound even when it is farther out (4 gives 3.98), while one at 5.5 is not
// noticed. A wall on one side leaves the other side's bound alone.
INSTANTIATE_TEST_SUITE_P(Walls, RunnerBounds,
                         ::testing::Values(BoundsCase{"WithinBounds", {}, 25.0f, 1.0f},
                                           BoundsCase{"BeyondTheRightBound", {}, 1000.0f, 3.0f},
                                           BoundsCase{"BeyondTheLeftBound", {}, -1000.0f, -3.0f},
                                           BoundsCase{"WallThreeToTheRight", {3.0f}, 1000.0f, 2.98f},
                                           BoundsCase{"WallNearerThanTheBound", {2.0f}, 1000.0f, 1.98f},
                                           BoundsCase{
                                               "WallFartherThanTheBoundReplacesIt", {4.0f}, 1000.0f, 3.98f},
                                           BoundsCase{"WallOutOfReach", {5.5f}, 1000.0f, 3.0f},
                                           BoundsCase{"WallLeft", {-1.0f}, -1000.0f, -0.98f},
                                           BoundsCase{"WallLeftLeavesTheRightBound", {-1.0f}, 1000.0f, 3.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

// A bound narrowed by a wall must be worked out anew as the runner moves, not kept for the rest of
// the level.
TEST(RunnerBoundsAfterWall, TheBoundComesBackOnceTheWallIsBehind) {
    RunnerScene scene;
    scene.Ground(-5, 40);
    scene.Box("Wall", {2.5f, 1.0f, 0.0f}, {1.0f, 3.0f, 2.0f}, "Block");
    auto& runner = scene.Runner<CharacterMovementAcceleratedFixed>({0, 0, 0}, [](auto& r) {
        r.isActive = true;
        r.speed = 10.0f;
    });
    scene.Step();
    // The box centered at 2.5 has its inner face at 2, less the 0.02 gap.
    EXPECT_NEAR(runner.currentMaxX(), 1.98f, 1e-4f);
    scene.Step(20);  // 4 units on, past the wall
    EXPECT_FLOAT_EQ(runner.currentMaxX(), 3.0f);
    // 21 steps, as the first one moved the runner too: 21 x 0.02 x 10 = 4.2.
    EXPECT_NEAR(runner.object().position().z, 0.02f * 10.0f * 21.0f, 1e-3f);
}

// Standing height is 0 on ground whose top is at 0 (rayOffset y 1, rayLength 1.5, heightOffset 0.5).
struct GravityCase {
    const char* name;
    float startY;
    // Caps the downward pull over ground; with no ground in reach it is the acceleration of the
    // fall.
    float gravity;
    float expectedY;  // after one step
};

class RunnerGravity : public ::testing::TestWithParam<GravityCase> {};

TEST_P(RunnerGravity, OneStepOverGround) {
    const GravityCase& c = GetParam();
    RunnerScene scene;
    scene.Ground(-5, 5);
    auto& runner = scene.Runner<CharacterMovementAcceleratedFixed>({0, c.startY, 0}, [&](auto& r) {
        r.isGravityEnabled = true;
        r.gravity = c.gravity;
    });
    scene.Step();
    EXPECT_NEAR(runner.object().position().y, c.expectedY, 1e-5f);
    // With ground in reach the height is corrected directly, so no fall speed builds up, even
    // while the runner is being pulled down.
    EXPECT_EQ(runner.ySpeed(), 0.0f);
}

// A step closes 10 x 0.02 = one fifth of the height error, so 0.4 becomes 0.32, or 0.36 when
// gravity limits the pull. From 0.05 that alone would leave 0.04; the expected 0 shows that small
// errors are closed at once, from above or below.
INSTANTIATE_TEST_SUITE_P(
    Heights, RunnerGravity,
    ::testing::Values(GravityCase{"SnapsFromJustAbove", 0.05f, 20.0f, 0.0f},
                      GravityCase{"SnapsFromJustBelow", -0.05f, 20.0f, 0.0f},
                      // e = -0.4: down by 10 x e x step.
                      GravityCase{"PulledDown", 0.4f, 20.0f, 0.4f - 0.4f * 10.0f * kStep},
                      // e = -0.4 limited to -gravity = -0.2.
                      GravityCase{"PullLimitedByGravity", 0.4f, 0.2f, 0.4f - 0.2f * 10.0f * kStep},
                      // e = +0.4 from below: no limit, even with a weak gravity.
                      GravityCase{"RisesWithoutLimit", -0.4f, 0.2f, -0.4f + 0.4f * 10.0f * kStep}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RunnerFall, WithoutGroundItAcceleratesDownUntilGroundComesWithinReach) {
    RunnerScene scene;
    scene.Ground(-5, 5, /*top=*/-3.0f);
    auto& runner = scene.Runner<CharacterMovementAcceleratedFixed>({0, 0, 0}, [](auto& r) {
        r.isGravityEnabled = true;
        r.gravity = 10.0f;
    });
    float expectedSpeed = 0.0f;
    float expectedY = 0.0f;
    // The ground at -3 is in reach once y + 1 - 1.5 <= -3.
    while (expectedY + 1.0f - 1.5f > -3.0f) {
        scene.Step();
        // The speed changes before the position uses it: the first step gives -0.2 and y = -0.004,
        // the second -0.4 and y = -0.012. Swapping these two lines would put the expected height
        // one step behind.
        expectedSpeed -= 10.0f * kStep;
        expectedY += expectedSpeed * kStep;
        ASSERT_NEAR(runner.ySpeed(), expectedSpeed, 1e-4f);
        ASSERT_NEAR(runner.object().position().y, expectedY, 1e-4f);
        ASSERT_GT(expectedY, -10.0f) << "never reached the ground";
    }
    // After 35 steps y is about -2.52, so the ray now ends below -3. This step finds the ground
    // and must drop the fall speed at once.
    scene.Step();
    EXPECT_EQ(runner.ySpeed(), 0.0f);
    // About 0.48 remains, shrinking by a fifth per step. That alone would still leave some 0.0005
    // after these steps, so the tight tolerance below also needs the final snap.
    scene.Step(30);
    EXPECT_NEAR(runner.object().position().y, -3.0f, 1e-4f) << "stands on the lower ground";
}

struct SurfaceCase {
    const char* layer;
    bool stands;
};

class RunnerSurfaces : public ::testing::TestWithParam<SurfaceCase> {};

// The same floor is built on different layers, so the layer alone decides whether the runner stays
// at 0 or falls through.
TEST_P(RunnerSurfaces, OnlyGroundAndWaterCarryTheRunner) {
    RunnerScene scene;
    scene.Ground(-5, 5, 0.0f, 4.0f, GetParam().layer);
    auto& runner = scene.Runner<CharacterMovementAcceleratedFixed>(
        {0, 0, 0}, [](auto& r) { r.isGravityEnabled = true; });
    scene.Step(10);
    if (GetParam().stands) {
        EXPECT_FLOAT_EQ(runner.object().position().y, 0.0f);
    } else {
        // Just a clear drop is asked for, since this case leaves gravity at its default.
        EXPECT_LT(runner.object().position().y, -0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, RunnerSurfaces,
                         ::testing::Values(SurfaceCase{"Ground", true}, SurfaceCase{"Water", true},
                                           SurfaceCase{"Block", false}, SurfaceCase{"Default", false}),
                         [](const auto& param) { return std::string(param.param.layer); });

TEST(RunnerTurn, WithoutADragTheRunnerTurnsBackTowardTheTrack) {
    RunnerScene scene;
    scene.Ground(-5, 60);
    auto& runner = scene.Runner<CharacterMovementAcceleratedFixed>({0, 0, 0}, [](auto& r) {
        r.isActive = true;
        r.speed = 1.0f;
        r.lookAtTarget = true;
    });
    // Turned to face +x, square to the track, so the dot product with +z starts at 0 and nears 1
    // as the runner turns back.
    runner.object().SetRotation(platform::math::Euler(0.0f, 90.0f, 0.0f));
    scene.Step();
    const float before = glm::dot(runner.object().forward(), glm::vec3(0, 0, 1));
    scene.Step(200);
    EXPECT_GT(glm::dot(runner.object().forward(), glm::vec3(0, 0, 1)), 0.999f);
    // Below 0.2 means still more than 78 degrees off after one step: the turn is gradual, not a
    // jump.
    EXPECT_LT(before, 0.2f);
}

// Drags while switched off: the step controller keeps them, the frame twin drops them.
template <class T>
float TargetAfterDragWhileOff() {
    RunnerScene scene;
    scene.Ground(-5, 5);
    auto& runner = scene.Runner<T>({0, 0, 0}, [](auto& r) { r.isActive = false; });
    scene.Step();
    Drag(25.0f);
    scene.Step(3);
    // Checked before StartMoving, so a drag that leaked through while off is not mistaken for one
    // kept until later.
    EXPECT_EQ(runner.xAmount(), 0.0f) << "nothing moves while off";
    runner.StartMoving();
    scene.Step();
    return runner.xAmount();
}

// 25 pixels are worth 1 unit, so the step controller resumes with a target of 1 and the frame twin
// with 0.
TEST(RunnerTwins, ADragWhileOffCountsForTheStepControllerOnly) {
    EXPECT_FLOAT_EQ(TargetAfterDragWhileOff<CharacterMovementAcceleratedFixed>(), 1.0f);
    EXPECT_FLOAT_EQ(TargetAfterDragWhileOff<CharacterMovementAccelerated>(), 0.0f);
}

TEST(RunnerTwins, TheFrameTwinMovesWithTheFrameTime) {
    RunnerScene scene;
    scene.Ground(-5, 60);
    auto& runner = scene.Runner<CharacterMovementAccelerated>({0, 0, 0}, [](auto& r) {
        r.isActive = true;
        r.speed = 3.0f;
        r.slowDown = 0.5f;
    });
    scene.t.Frame(0.05f);
    // Measured from after the first frame, so that start-up does not count in the distance.
    const float z0 = runner.object().position().z;
    scene.t.Frame(0.05f);
    // slowDown multiplies the speed: 3 x 0.5 x 0.05 = 0.075 units in one frame.
    EXPECT_NEAR(runner.object().position().z - z0, 3.0f * 0.5f * 0.05f, 1e-5f);
}

TEST(RunnerSteering, TheCharacterEasesToTheTargetWithoutOvershooting) {
    RunnerScene scene;
    scene.Ground(-5, 5);
    auto& runner =
        scene.Runner<CharacterMovementAcceleratedFixed>({0, 0, 0}, [](auto& r) { r.isActive = true; });
    scene.Step();
    Drag(50.0f);  // target 2
    float last = 0.0f;
    for (int i = 0; i < 60; ++i) {
        scene.Step();
        const float x = runner.object().position().x;
        // No step may go back or pass the target, which rules out swinging around it; checking
        // just the end position would miss that.
        ASSERT_GE(x, last);
        ASSERT_LE(x, 2.0f + 1e-5f);
        last = x;
    }
    EXPECT_NEAR(last, 2.0f, 1e-3f);
}

}  // namespace

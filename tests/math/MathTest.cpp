// Rotation and smoothing helpers.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Math.h"

using namespace platform::math;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
}  // namespace

// Angles are in degrees, given as pitch, yaw, roll. The last check tells the orders apart: pitch
// first turns forward to straight down, where yaw changes nothing, while yaw first would end at
// the right.
TEST(Rotation, EulerAxesAndOrder) {
    ExpectNear(Euler(0, 90, 0) * kForward, kRight);      // positive yaw turns forward to the right
    ExpectNear(Euler(90, 0, 0) * kForward, {0, -1, 0});  // positive pitch looks down
    ExpectNear(Euler(0, 0, 90) * kRight, kUp);           // positive roll lifts the right side
    // Roll is applied first, then pitch, then yaw.
    ExpectNear(Euler(90, 90, 0) * kForward, Euler(0, 90, 0) * (Euler(90, 0, 0) * kForward));
}

TEST(Rotation, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {80, 135, 300}, {350, 5, 45}};
    for (const glm::vec3& angles : cases) {
        const glm::quat q = Euler(angles);
        // Compares the rotations and not the angles, because several triples describe the same
        // turn: a yaw of 270 may come back as -90.
        EXPECT_LT(Angle(Euler(EulerAngles(q)), q), 0.1f) << angles.x << " " << angles.y << " " << angles.z;
    }
    // For small angles the triple itself must come back, within a wider tolerance.
    ExpectNear(EulerAngles(Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
    // The last two directions are parallel to up, where a cross product with up is zero and gives
    // no side axis. A result spoiled by that would fail the checks below. {1, 1, 1} shows that the
    // input need not have unit length.
    const glm::vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
    for (const glm::vec3& d : directions) {
        const glm::quat q = LookRotation(d);
        ExpectNear(q * kForward, glm::normalize(d));
        EXPECT_NEAR(glm::length(q * kUp), 1.0f, 1e-4f);
    }
    // For a level direction, up stays exactly up, so no roll creeps in.
    EXPECT_GT((LookRotation({1, 0, 0}) * kUp).y, 0.999f);
    // A zero vector has no direction to normalize; the result is the identity, written with w
    // first.
    EXPECT_EQ(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST(Smoothing, SmoothDampReachesTheTargetWithoutOvershoot) {
    float value = 0.0f;
    // SmoothDamp keeps its state here between calls, so the same variable must be passed at every
    // step.
    float velocity = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        value = SmoothDamp(value, 10.0f, velocity, 0.3f, 0.02f);
        // Tracks the peak, since an overshoot that settled again would not show in the final
        // value. 300 steps of 0.02 s are twenty smoothing times.
        highest = std::max(highest, value);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_LE(highest, 10.0f);

    glm::vec3 position(0.0f);
    glm::vec3 speed(0.0f);
    position = SmoothDamp(position, {10, 0, 0}, speed, 0.3f, 0.02f, 5.0f);
    EXPECT_LE(glm::length(speed), 5.0f + 1e-3f) << "max speed holds";
    // At 5 units per second the 10 units take at least 100 steps, so 500 leave ample time to
    // settle.
    for (int i = 0; i < 500; ++i)
        position = SmoothDamp(position, {10, 0, 0}, speed, 0.3f, 0.02f, 5.0f);
    ExpectNear(position, {10, 0, 0}, 1e-3f);
}

TEST(Smoothing, MoveTowardsNeverPassesTheTarget) {
    EXPECT_EQ(MoveTowards(0.0f, 1.0f, 0.4f), 0.4f);
    EXPECT_EQ(MoveTowards(0.9f, 1.0f, 0.4f), 1.0f);
    EXPECT_EQ(MoveTowards(1.0f, -1.0f, 0.5f), 0.5f);
    // The distance is 5, so a step of 1 covers a fifth of each component: the limit applies to the
    // length, not per axis.
    ExpectNear(MoveTowards({0, 0, 0}, {3, 4, 0}, 1.0f), {0.6f, 0.8f, 0});
    ExpectNear(MoveTowards({0, 0, 0}, {3, 4, 0}, 10.0f), {3, 4, 0});
}

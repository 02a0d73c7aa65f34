// The walk bob and give bow drawn on characters with an Animator.

#include <algorithm>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/gfx/CharacterPose.h"

namespace {

using platform::gfx::CharacterPose;
using platform::gfx::CharacterPoser;

constexpr float kFrame = 1.0f / 60.0f;

struct Swing {
    float lowLift = 1e9f, highLift = -1e9f, highSway = 0.0f;
};

// Walks along +z at `speed`, as its animator says.
Swing WalkFor(CharacterPoser& poser, float speed, float seconds) {
    Swing swing;
    glm::vec3 at(0.0f);
    for (float t = 0.0f; t < seconds; t += kFrame) {
        at.z += speed * kFrame;
        const CharacterPose pose = poser.Advance(speed, at, -1.0f, kFrame);
        swing.lowLift = std::min(swing.lowLift, pose.lift);
        swing.highLift = std::max(swing.highLift, pose.lift);
        swing.highSway = std::max(swing.highSway, std::abs(pose.swayDegrees));
    }
    return swing;
}

TEST(CharacterPose, StandingStillIsTheRestPose) {
    CharacterPoser poser;
    for (int i = 0; i < 30; ++i) {
        const CharacterPose pose = poser.Advance(0.0f, glm::vec3(2.0f), -1.0f, kFrame);
        EXPECT_TRUE(pose.IsRest());
        EXPECT_EQ(platform::gfx::PoseTransform(pose), glm::mat4(1.0f));
    }
}

TEST(CharacterPose, WalkingBobsAndSwaysMoreAtHigherSpeed) {
    CharacterPoser slow, fast;
    const Swing slowSwing = WalkFor(slow, 1.0f, 2.0f);
    const Swing fastSwing = WalkFor(fast, 3.5f, 2.0f);
    // The body rises and comes back down to the ground, never below it.
    EXPECT_NEAR(fastSwing.lowLift, 0.0f, 0.01f);
    EXPECT_GT(fastSwing.highLift, 0.04f);
    EXPECT_LT(fastSwing.highLift, 0.2f);
    EXPECT_GT(fastSwing.highLift, slowSwing.highLift);
    EXPECT_GT(fastSwing.highSway, slowSwing.highSway);
    // Walking faster takes more steps in the same time: the cycle advances further.
    EXPECT_GT(fast.phase(), 0.0f);
    CharacterPoser a, b;
    WalkFor(a, 1.0f, 0.5f);
    WalkFor(b, 3.5f, 0.5f);
    EXPECT_GT(b.phase(), a.phase());
}

TEST(CharacterPose, ASpeedThatStaysUpWhileStandingIsNoWalk) {
    CharacterPoser poser;
    WalkFor(poser, 3.0f, 1.0f);
    // Arrived: the animator's "speed" still says 3, but the character goes nowhere.
    const glm::vec3 here(0.0f, 0.0f, 3.0f);
    CharacterPose pose;
    for (int frame = 0; frame < 60; ++frame)
        pose = poser.Advance(3.0f, here, -1.0f, kFrame);
    EXPECT_TRUE(pose.IsRest());
    // Carried along without walking ("speed" 0, on a moving truck): no walk either.
    CharacterPoser rider;
    glm::vec3 seat(0.0f);
    for (int frame = 0; frame < 60; ++frame) {
        seat.x += 5.0f * kFrame;
        pose = rider.Advance(0.0f, seat, -1.0f, kFrame);
    }
    EXPECT_TRUE(pose.IsRest());
}

TEST(CharacterPose, GiveBowsForwardBrieflyThenStraightensUp) {
    CharacterPoser poser;
    const float half = CharacterPoser::kGiveSeconds / 2.0f;
    const glm::vec3 here(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(poser.Advance(0.0f, here, 0.0f, kFrame).leanDegrees, 0.0f);
    const float deepest = poser.Advance(0.0f, here, half, kFrame).leanDegrees;
    EXPECT_GT(deepest, 10.0f);
    EXPECT_LT(poser.Advance(0.0f, here, half * 1.5f, kFrame).leanDegrees, deepest);
    EXPECT_TRUE(poser.Advance(0.0f, here, CharacterPoser::kGiveSeconds + 0.01f, kFrame).IsRest());
    EXPECT_TRUE(poser.Advance(0.0f, here, -1.0f, kFrame).IsRest());  // never given

    // Leaning forward tips the head (+y) towards the character's front (+z), and lift raises it.
    CharacterPose bow;
    bow.leanDegrees = 20.0f;
    bow.lift = 0.1f;
    const glm::vec4 head = platform::gfx::PoseTransform(bow) * glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_GT(head.z, 0.3f);
    EXPECT_NEAR(glm::length(glm::vec3(head) - glm::vec3(0.0f, 0.1f, 0.0f)), 1.0f, 1e-5f);
}

}  // namespace

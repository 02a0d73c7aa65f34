// The arm and look-at solvers: the two-bone geometry against known poses, and the solver
// components posing a chain of scene objects with their blend weights.

#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/animation/ArmIK.h"
#include "platform/animation/LookAtIK.h"
#include "platform/animation/TwoBoneSolve.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace {

using platform::ik::SolveTwoBone;

// Compares by straight distance, so one tolerance covers all three axes together, and prints both
// points on failure.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what,
                float tolerance = 1e-4f) {
    EXPECT_LT(glm::distance(actual, expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

TEST(TwoBoneSolve, PlacesElbowAndHandForKnownTargets) {
    struct Case {
        const char* name;
        glm::vec3 target;
        glm::vec3 pole;
        glm::vec3 hand;   // where the hand ends up
        glm::vec3 elbow;  // where the elbow ends up
        bool reached;
    };
    // Bones of 1 and 1 from the origin.
    const float half = std::sqrt(2.0f) / 2.0f;
    // For the first case the elbow lies halfway along the line, at sqrt(2) / 2 = 0.707, and sqrt(1
    // - 0.5) = 0.707 off it towards the pole. Turning the pole over mirrors only the elbow. Past a
    // reach of 2 the hand stops at 2 and reached is false, even where the pole lies on the line
    // and gives no side to bend to.
    const Case cases[] = {
        // A right angle at the elbow: target at distance sqrt(2), elbow bent up towards the pole.
        {"in reach", {std::sqrt(2.0f), 0, 0}, {0, 5, 0}, {std::sqrt(2.0f), 0, 0}, {half, half, 0}, true},
        {"in reach, pole below",
         {std::sqrt(2.0f), 0, 0},
         {0, -5, 0},
         {std::sqrt(2.0f), 0, 0},
         {half, -half, 0},
         true},
        // Exactly at full length: a straight arm.
        {"at full length", {0, 0, 2}, {0, 1, 0}, {0, 0, 2}, {0, 0, 1}, true},
        // Beyond reach: straight along the line to the target.
        {"out of reach", {0, 0, 5}, {0, 1, 0}, {0, 0, 2}, {0, 0, 1}, false},
        {"out of reach, pole on the line", {3, 0, 0}, {6, 0, 0}, {2, 0, 0}, {1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const platform::ik::TwoBonePose pose = SolveTwoBone({0, 0, 0}, 1.0f, 1.0f, c.target, c.pole);
        ExpectNear(pose.hand, c.hand, std::string(c.name) + " hand");
        ExpectNear(pose.elbow, c.elbow, std::string(c.name) + " elbow");
        EXPECT_EQ(pose.reached, c.reached) << c.name;
    }
}

TEST(TwoBoneSolve, KeepsTheBoneLengthsWhateverThePole) {
    // Unequal bones, targets near and far, poles anywhere (on the line too): the bones never
    // stretch, and a target within reach is reached.
    const glm::vec3 shoulder(0.3f, 1.2f, -0.4f);
    // Seen from the shoulder these lie about 1.21, 0.6, 1.02 and 0.05 away. With bones of 0.5 and
    // 0.4 only the second can be reached: the first and third are too far and the last too close.
    const glm::vec3 targets[] = {
        {1.0f, 0.5f, 0.3f}, {0.3f, 1.2f, 0.2f}, {-0.2f, 2.0f, 0.0f}, {0.3f, 1.25f, -0.4f}};
    // The third pole is the shoulder itself, so it gives no bend direction at all and the solver
    // has to find one.
    const glm::vec3 poles[] = {{0, 0, -3}, {5, 1.2f, -0.4f}, {0.3f, 1.2f, -0.4f}, {0, 10, 0}};
    for (const glm::vec3& target : targets) {
        for (const glm::vec3& pole : poles) {
            const platform::ik::TwoBonePose pose = SolveTwoBone(shoulder, 0.5f, 0.4f, target, pole);
            EXPECT_NEAR(glm::distance(pose.elbow, shoulder), 0.5f, 1e-4f);
            EXPECT_NEAR(glm::distance(pose.hand, pose.elbow), 0.4f, 1e-4f);
            const float distance = glm::distance(target, shoulder);
            // The reach is a ring: at most 0.5 + 0.4 = 0.9 with the arm straight, at least 0.5 -
            // 0.4 = 0.1 with it folded back.
            EXPECT_EQ(pose.reached, distance <= 0.9f && distance >= 0.1f);
            if (pose.reached)
                ExpectNear(pose.hand, target, "reached hand");
        }
    }
}

TEST(TwoBoneSolve, FromToTurnsOneDirectionOntoAnother) {
    // The second and third pairs point in opposite directions, where the cross product vanishes
    // and gives no turning axis. Lengths differ as well, since only the directions should matter.
    const glm::vec3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {0, 0, -3}}, {{0, 1, 0}, {0, -1, 0}}, {{1, 2, 3}, {-3, 0.5f, 1}}};
    for (const auto& pair : pairs) {
        const glm::quat q = platform::ik::FromTo(pair[0], pair[1]);
        ExpectNear(q * glm::normalize(pair[0]), glm::normalize(pair[1]), "turned direction");
    }
    // A turn of 120 degrees is cut to 45, measured as the angle from the identity rotation.
    const glm::quat limited = platform::ik::LimitAngle(platform::math::AngleAxis(120.0f, {0, 1, 0}), 45.0f);
    EXPECT_NEAR(platform::math::Angle(limited, glm::quat(1, 0, 0, 0)), 45.0f, 1e-3f);
}

// A chain below a character turned and moved in the world: upper arm 0.4 down from the
// shoulder, forearm 0.35 further down.
class ArmChain : public ::testing::Test {
protected:
    void SetUp() override {
        body.SetPosition({2, 0, -1});
        body.SetRotation(platform::math::Euler(0, 30, 0));
        shoulder.SetParent(&body, false);
        shoulder.SetLocalPosition({0.3f, 1.4f, 0});
        elbow.SetParent(&shoulder, false);
        elbow.SetLocalPosition({0, -0.4f, 0});
        hand.SetParent(&elbow, false);
        hand.SetLocalPosition({0, -0.35f, 0});
        pole.SetParent(&body, false);
        pole.SetLocalPosition({1, 1, -1});
        solver = body.AddComponent<platform::ArmIK>();
        solver->shoulder = &shoulder;
        solver->elbow = &elbow;
        solver->hand = &hand;
        solver->target = &target;
        solver->pole = &pole;
        // One frame runs with the solver's default weights before the hand's place is recorded;
        // the later tests measure from that pose.
        t.Frame();
        restHand = hand.position();
    }
    // Declared before the objects, which are references into its world and need it to exist first.
    testing_support::TestEngine t;
    platform::SceneObject& body = t.world().CreateObject("Body");
    platform::SceneObject& shoulder = t.world().CreateObject("Shoulder");
    platform::SceneObject& elbow = t.world().CreateObject("Elbow");
    platform::SceneObject& hand = t.world().CreateObject("Hand");
    platform::SceneObject& pole = t.world().CreateObject("Pole");
    platform::SceneObject& target = t.world().CreateObject("Target");
    platform::ArmIK* solver = nullptr;
    glm::vec3 restHand{0.0f};
};

TEST_F(ArmChain, AtWeightOneTheHandTakesTheTargetsPlaceAndTurn) {
    // Given in the body's space, so the case stays the same however the body stands. From the
    // shoulder it is (0.2, -0.2, 0.4), about 0.49 away and well inside the reach of 0.75.
    const glm::vec3 goal = body.TransformPoint({0.5f, 1.2f, 0.4f});
    target.SetPosition(goal);
    target.SetRotation(platform::math::Euler(20, 70, 10));
    solver->positionWeight = 1.0f;
    solver->rotationWeight = 1.0f;
    t.Frame();
    ExpectNear(hand.position(), goal, "hand");
    EXPECT_LT(platform::math::Angle(hand.rotation(), target.rotation()), 0.05f);
    EXPECT_NEAR(glm::distance(elbow.position(), shoulder.position()), 0.4f, 1e-4f);
    // The elbow bends to the pole's side of the line from shoulder to target.
    const glm::vec3 along = glm::normalize(goal - shoulder.position());
    const glm::vec3 toPole = pole.position() - shoulder.position();
    const glm::vec3 toElbow = elbow.position() - shoulder.position();
    // Taking away the part along the shoulder-to-target line leaves how far elbow and pole stand
    // off it, and in which direction. A positive dot product means they are on the same side.
    EXPECT_GT(glm::dot(toElbow - along * glm::dot(toElbow, along), toPole - along * glm::dot(toPole, along)),
              0.0f);
}

TEST_F(ArmChain, OutOfReachTheArmStretchesStraightTowardsTheTarget) {
    // Three units away against a full length of 0.4 + 0.35 = 0.75, so the hand ends at 0.75 and
    // the elbow at 0.4 along the same line. The offset is along the world's z, not the turned
    // body's.
    const glm::vec3 goal = shoulder.position() + glm::vec3(0, 0, 3);
    target.SetPosition(goal);
    solver->positionWeight = 1.0f;
    t.Frame();
    ExpectNear(hand.position(), shoulder.position() + glm::vec3(0, 0, 0.75f), "stretched hand");
    ExpectNear(elbow.position(), shoulder.position() + glm::vec3(0, 0, 0.4f), "stretched elbow");
}

TEST_F(ArmChain, WeightsBlendFromTheRestPoseAndBackWithoutDrift) {
    const glm::vec3 goal = body.TransformPoint({0.6f, 1.3f, 0.3f});
    target.SetPosition(goal);
    solver->positionWeight = 0.5f;
    t.Frame();
    // Distances to both ends are checked, because a hand that had not moved or had gone all the
    // way would each pass one of them.
    const float fromRest = glm::distance(hand.position(), restHand);
    const float fromGoal = glm::distance(hand.position(), goal);
    EXPECT_GT(fromRest, 0.05f) << "half weight moves the hand";
    EXPECT_GT(fromGoal, 0.05f) << "half weight does not reach";
    EXPECT_LT(fromGoal, glm::distance(restHand, goal));

    // Many solves at full weight, then weight 0: the arm is back in its rest pose exactly.
    solver->positionWeight = 1.0f;
    solver->rotationWeight = 1.0f;
    // Repeated frames would show a solver that takes its own last result as the rest pose: the
    // error would add up, and weight 0 would no longer lead back.
    t.Frames(30);
    ExpectNear(hand.position(), goal, "hand after repeated solves");
    solver->positionWeight = 0.0f;
    solver->rotationWeight = 0.0f;
    t.Frame();
    ExpectNear(hand.position(), restHand, "hand at weight 0");
    // The shoulder's local rotation was not set in SetUp, so the identity is its rest rotation.
    EXPECT_LT(platform::math::Angle(shoulder.localRotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
}

TEST_F(ArmChain, ASolvedArmStaysUntouchedUntilWhatItFollowsChanges) {
    // Kept in the body's space because the body moves later in the test, and the rest pose has to
    // move with it.
    const glm::vec3 restLocal = body.InverseTransformPoint(restHand);
    glm::vec3 goal = body.TransformPoint({0.5f, 1.2f, 0.4f});
    target.SetPosition(goal);
    solver->positionWeight = 1.0f;
    t.Frame();
    ExpectNear(hand.position(), goal, "first solve");
    // Nothing moved: the bones are left as they are, so nothing below them reads as changed.
    const std::uint64_t solved = t.world().changeClock();
    t.Frame();
    // Compared with the clock read after the first solve, so even writing the same pose again
    // would show up here if it counted as a change.
    EXPECT_FALSE(hand.ChangedSince(solved));
    ExpectNear(hand.position(), goal, "unchanged");

    // Each change the solve depends on poses the arm again.
    goal = body.TransformPoint({0.4f, 1.1f, 0.5f});
    // The new goal is about 0.59 from the shoulder, still within reach, so the hand can be
    // expected exactly on it.
    target.SetPosition(goal);
    t.Frame();
    ExpectNear(hand.position(), goal, "target moved");
    // The target is not a child of the body, so the goal stays in place while the shoulder moves;
    // the arm has to bend anew to keep the hand there.
    body.SetPosition(body.position() + glm::vec3(0.05f, 0.0f, 0.05f));
    t.Frame();
    ExpectNear(hand.position(), goal, "body moved");
    // Changes a bone the solver itself writes, while target, pole and body stand still. Watching
    // only those would miss it.
    shoulder.SetLocalRotation(platform::math::Euler(40, 0, 0));  // turned by something else
    t.Frame();
    ExpectNear(hand.position(), goal, "shoulder turned");
    const glm::vec3 elbowBefore = elbow.position();
    // Moves the pole to the other side of the body. The elbow has to swing over while the hand
    // stays on its goal, so the elbow is what shows the new solve.
    pole.SetLocalPosition({-1, 1, -1});
    t.Frame();
    EXPECT_GT(glm::distance(elbow.position(), elbowBefore), 0.01f) << "pole moved";
    ExpectNear(hand.position(), goal, "pole moved");
    solver->positionWeight = 0.0f;
    t.Frame();
    // The expected place is the first rest pose carried along by the moved body, so the 40 degree
    // turn given to the shoulder must not have become part of the rest pose.
    ExpectNear(hand.position(), body.TransformPoint(restLocal), "weight back to 0");
}

TEST(LookAt, TurnsTheHeadTowardsTheTargetWithinItsLimit) {
    struct Case {
        const char* name;
        glm::vec3 target;  // relative to the head, which faces +z
        float weight;
        float turnDegrees;  // expected angle between rest and posed forward
    };
    // The target (1, 0, 1) lies 45 degrees off the forward axis, and half weight turns half of
    // that, 22.5. A target straight behind would need 180 degrees and is held at 80, the limit the
    // solver has without being given one here.
    const Case cases[] = {
        {"ahead and to the side", {1, 0, 1}, 1.0f, 45.0f},
        {"weight 0", {1, 0, 1}, 0.0f, 0.0f},
        {"half weight", {1, 0, 1}, 0.5f, 22.5f},
        {"behind: held at the limit", {0, 0, -1}, 1.0f, 80.0f},
        {"down at the wall", {0, -1, 1}, 1.0f, 45.0f},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so no pose or solver state carries over from the one before.
        testing_support::TestEngine t;
        platform::SceneObject& head = t.world().CreateObject("Head");
        head.SetPosition({1, 1.6f, 2});
        platform::SceneObject& target = t.world().CreateObject("Target");
        target.SetPosition(head.position() + c.target);
        auto* solver = head.AddComponent<platform::LookAtIK>();
        solver->head = &head;
        solver->target = &target;
        solver->positionWeight = c.weight;
        t.Frame();
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // the clamp prevents that.
        const float turned =
            glm::degrees(std::acos(std::clamp(glm::dot(head.forward(), glm::vec3(0, 0, 1)), -1.0f, 1.0f)));
        EXPECT_NEAR(turned, c.turnDegrees, 0.05f) << c.name;
        // The angle alone would also accept a turn to the wrong side, so the direction is checked
        // too, but only where the head should face the target fully: not with a partial weight and
        // not at the limit.
        if (c.weight == 1.0f && c.turnDegrees < 80.0f)
            ExpectNear(head.forward(), glm::normalize(c.target), c.name);
    }
}

}  // namespace

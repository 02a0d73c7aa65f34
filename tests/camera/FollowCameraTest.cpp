// The follow cameras: the offset they keep, the damped follow, the held x, the yaw and shift
// by the target's side of the centre, the look-at, and the one-second turn.

#include <functional>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/camera/CamFollow.h"
#include "game/camera/FixedCamFollow.h"
#include "game/flow/GameManager.h"
#include "platform/core/Math.h"
#include "tests/support/TestEngine.h"

using game::FixedCamFollow;
using platform::SceneObject;
using testing_support::TestEngine;

namespace {

// A frame of this length is long enough for one physics step, so Steps(50) stands for one second
// of following.
constexpr float kStep = 0.02f;
// The target still stands at the origin when the camera measures its offset, so this position is
// also the measured offset.
const glm::vec3 kCameraStart{0.0f, 10.0f, -10.0f};

class FollowCameraTest : public ::testing::Test {
protected:
    // Creates the camera and runs its first frame. The settings in setUp are applied before that
    // frame, because the camera takes its starting offset and position then; a test moves the
    // target after this call.
    FixedCamFollow& MakeCamera(const std::function<void(FixedCamFollow&)>& setUp = {}) {
        cameraObject = &t.world().CreateObject("Main Camera");
        cameraObject->SetPosition(kCameraStart);
        auto* camera = cameraObject->AddComponent<FixedCamFollow>();
        camera->target = target;
        camera->smoothTime = 0.1f;
        // An empty std::function would throw when called, so the default argument is skipped.
        if (setUp)
            setUp(*camera);
        t.Frame(kStep);
        return *camera;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            t.Frame(kStep);
    }
    // Heading about the up axis in degrees: 0 looks along +z and 90 along +x. The y part is left
    // out, so pitch has no effect.
    float YawFromStart() const {
        const glm::vec3 f = cameraObject->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    // Must stay the first member: target's initializer already calls t.world().
    TestEngine t;
    SceneObject* target = &t.world().CreateObject("Player");
    // Null until MakeCamera runs, so YawFromStart and direct uses need that call first.
    SceneObject* cameraObject = nullptr;
};

struct ManualCase {
    glm::vec3 offsetManuel;
    bool replaces;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const ManualCase& c, std::ostream* os) {
    *os << "offset(" << c.offsetManuel.x << ", " << c.offsetManuel.y << ", " << c.offsetManuel.z
        << ") replaces " << c.replaces;
}

class ManualOffset : public FollowCameraTest, public ::testing::WithParamInterface<ManualCase> {};

// The result is compared exactly: a manual offset is taken over as given, or the measured one
// stays untouched.
TEST_P(ManualOffset, ReplacesTheMeasuredOffsetUnlessItIsZero) {
    const FixedCamFollow& camera =
        MakeCamera([](FixedCamFollow& c) { c.offsetManuel = GetParam().offsetManuel; });
    EXPECT_EQ(camera.offset(), GetParam().replaces ? GetParam().offsetManuel : kCameraStart);
}

// The two small values sit on either side of what counts as zero: 5e-6 still leaves the measured
// offset in place, 2e-5 replaces it.
INSTANTIATE_TEST_SUITE_P(FixedCamFollow, ManualOffset,
                         ::testing::Values(ManualCase{{0, 0, 0}, false}, ManualCase{{0, 5e-6f, 0}, false},
                                           ManualCase{{0, 2e-5f, 0}, true}, ManualCase{{3, 4, -5}, true}));

TEST_F(FollowCameraTest, FollowsItsTargetCriticallyDampedAtThePhysicsStep) {
    MakeCamera();
    target->SetPosition({2.0f, 0.0f, 3.0f});
    // The camera has been at rest on its goal, so the damping starts from zero velocity. Any speed
    // left from the first frame would make the step differ from this one.
    glm::vec3 velocity{0.0f};
    const glm::vec3 expected =
        platform::math::SmoothDamp(kCameraStart, target->position() + kCameraStart, velocity, 0.1f, kStep);
    t.Frame(kStep);
    EXPECT_NEAR(glm::distance(cameraObject->position(), expected), 0.0f, 1e-5f);
    // A frame without a physics step leaves it where it is.
    t.Frame(0.001f);
    EXPECT_NEAR(glm::distance(cameraObject->position(), expected), 0.0f, 1e-5f);
    // 100 steps are 2 seconds, twenty times the smooth time of 0.1, so hardly any distance is
    // left.
    Steps(100);
    EXPECT_NEAR(glm::distance(cameraObject->position(), target->position() + kCameraStart), 0.0f, 1e-3f);
}

// The manual offset's x of 2 differs from the camera's starting x of 0, so holding the start x and
// following target x plus offset x (7 + 2 = 9) give clearly different results.
TEST_F(FollowCameraTest, LockXHoldsTheCamerasStartingXAndLooksAtThatX) {
    MakeCamera([](FixedCamFollow& c) {
        c.lockX = true;
        c.lookAtTarget = true;
        c.offsetManuel = {2.0f, 10.0f, -10.0f};
    });
    target->SetPosition({7.0f, 0.0f, 4.0f});
    Steps(150);
    const glm::vec3 at = cameraObject->position();
    EXPECT_NEAR(at.x, kCameraStart.x, 1e-3f);
    EXPECT_NEAR(at.z, 4.0f - 10.0f, 1e-3f);
    // It looks at x = start x - offset x, whatever the target's x.
    const glm::vec3 look = glm::normalize(glm::vec3(kCameraStart.x - 2.0f, 0.0f, 4.0f) - at);
    EXPECT_NEAR(glm::dot(cameraObject->forward(), look), 1.0f, 1e-4f);
}

TEST_F(FollowCameraTest, YawsAndShiftsTowardsTheTargetsSideOfTheCentre) {
    SceneObject& centre = t.world().CreateObject("Centre");
    centre.SetPosition({1.0f, 0.0f, 0.0f});
    FixedCamFollow& camera = MakeCamera([&centre](FixedCamFollow& c) {
        c.isRotatingByPosition = true;
        c.centerObject = &centre;
        c.maxAdditionalXOffset = 2.0f;
    });
    // The target is 8 to the right of the centre at x = 1, far enough for the full shift of 2. The
    // offset has no x of its own, so the camera settles at 9 + 2 = 11.
    target->SetPosition({9.0f, 0.0f, 0.0f});
    Steps(300);
    EXPECT_NEAR(YawFromStart(), 30.0f, 0.05f);
    EXPECT_NEAR(camera.additionalXOffset(), 2.0f, 1e-3f);
    EXPECT_NEAR(cameraObject->position().x, 9.0f + 2.0f, 1e-2f);

    // With the target exactly at the centre's x, both the yaw and the shift must return to
    // nothing.
    target->SetPosition({1.0f, 0.0f, 0.0f});
    Steps(300);
    EXPECT_LT(platform::math::Angle(cameraObject->rotation(), camera.rotation0()), 0.05f);
    EXPECT_NEAR(camera.additionalXOffset(), 0.0f, 1e-3f);
}

// The shift still moves the camera 2 to the left, so the expected view is worked out from its
// final position, not from the plain offset.
TEST_F(FollowCameraTest, LookingAtTheTargetOverridesTheYawButKeepsTheShift) {
    SceneObject& centre = t.world().CreateObject("Centre");
    FixedCamFollow& camera = MakeCamera([&centre](FixedCamFollow& c) {
        c.isRotatingByPosition = true;
        c.centerObject = &centre;
        c.maxAdditionalXOffset = 2.0f;
        c.lookAtTarget = true;
    });
    target->SetPosition({-8.0f, 0.0f, 0.0f});
    Steps(300);
    EXPECT_NEAR(camera.additionalXOffset(), -2.0f, 1e-3f);
    const glm::vec3 look = glm::normalize(target->position() - cameraObject->position());
    EXPECT_NEAR(glm::dot(cameraObject->forward(), look), 1.0f, 1e-4f);
}

TEST_F(FollowCameraTest, TurnCameraSwingsTheOffsetAndViewOverOneSecond) {
    FixedCamFollow& camera = MakeCamera();
    const glm::quat startRotation = cameraObject->rotation();
    camera.TurnCamera({0, 0, 1}, {1, 0, 0});
    // 24 steps are 0.48 seconds, just short of half the turn. A straight mix of both offsets would
    // pass near (-5, 10, -5), whose length is about 12.2; the swing keeps about 14.1, which the
    // length check tells apart.
    Steps(24);
    const glm::vec3 halfway = camera.offset();
    EXPECT_LT(halfway.x, -1.0f);
    EXPECT_GT(halfway.x, -9.0f);
    EXPECT_NEAR(glm::length(halfway), glm::length(kCameraStart), 1e-3f)
        << "it swings, it does not cut across";
    // That makes 54 steps or 1.08 seconds, just past the end of the turn.
    Steps(30);
    // +z to +x is a quarter turn about up: the offset (0, 10, -10) becomes (-10, 10, 0).
    EXPECT_NEAR(glm::distance(camera.offset(), glm::vec3(-10.0f, 10.0f, 0.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(platform::math::Angle(cameraObject->rotation(), startRotation), 90.0f, 0.05f);
    // The position is damped towards the turning offset and trails it, so it gets two more seconds
    // to arrive.
    Steps(100);
    EXPECT_NEAR(glm::distance(cameraObject->position(), glm::vec3(-10.0f, 10.0f, 0.0f)), 0.0f, 1e-2f);
}

TEST_F(FollowCameraTest, TurnCameraDoesNothingWhenNotFollowingOrWhenTheDirectionsAgree) {
    FixedCamFollow& camera = MakeCamera();
    camera.TurnCamera({0, 0, 1}, {0, 0, 1});
    Steps(60);
    EXPECT_NEAR(glm::distance(camera.offset(), kCameraStart), 0.0f, 1e-4f);
    EXPECT_LT(platform::math::Angle(cameraObject->rotation(), camera.rotation0()), 1e-3f);

    // The target moves as well, so the checks below cover both the refused turn and the stopped
    // follow.
    camera.isFollowing = false;
    camera.TurnCamera({0, 0, 1}, {1, 0, 0});
    target->SetPosition({5.0f, 0.0f, 0.0f});
    const glm::vec3 before = camera.offset();
    Steps(60);
    EXPECT_EQ(camera.offset(), before);
    EXPECT_NEAR(glm::distance(cameraObject->position(), kCameraStart), 0.0f, 1e-4f);
}

TEST_F(FollowCameraTest, TheGameManagerKeepsTheScenesFollowCamera) {
    FixedCamFollow& camera = MakeCamera();
    EXPECT_EQ(FixedCamFollow::Instance.get(), &camera);
    auto* manager = t.world().CreateObject("Game").AddComponent<game::GameManager>();
    // The manager picks the camera up during its own first frame, after the camera has registered
    // itself as Instance.
    t.Frame(kStep);
    EXPECT_EQ(manager->camBehavior.get(), &camera);
}

// Unlike FixedCamFollow, which stands still in a frame without a physics step, this camera moves
// with the frame time. The expected step therefore uses 0.005 where the other test uses kStep.
TEST(CamFollow, FollowsEveryFrameWithTheFrameTime) {
    TestEngine t;
    SceneObject& target = t.world().CreateObject("Player");
    SceneObject& cameraObject = t.world().CreateObject("Camera");
    cameraObject.SetPosition(kCameraStart);
    auto* camera = cameraObject.AddComponent<game::CamFollow>();
    camera->target = &target;
    camera->smoothTime = 0.1f;
    t.Frame(0.005f);
    EXPECT_EQ(camera->offset(), kCameraStart);
    EXPECT_EQ(game::CamFollow::Instance.get(), camera);

    target.SetPosition({4.0f, 0.0f, 0.0f});
    glm::vec3 velocity{0.0f};
    const glm::vec3 expected =
        platform::math::SmoothDamp(kCameraStart, target.position() + kCameraStart, velocity, 0.1f, 0.005f);
    t.Frame(0.005f);  // shorter than a physics step: only the frame moves it
    EXPECT_NEAR(glm::distance(cameraObject.position(), expected), 0.0f, 1e-5f);
}

}  // namespace

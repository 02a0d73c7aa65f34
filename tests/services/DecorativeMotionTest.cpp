// Decorative motion: spinning about the object's own axes, orbiting a target, hovering arches,
// swinging hammers, rising spikes, facing the camera, and the housekeeping components.

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/services/AlwaysLookAtCamera.h"
#include "game/services/AnimateAlwaysRotate.h"
#include "game/services/AnimateAlwaysRotateAround.h"
#include "game/services/AnimateAlwaysRotateAroundFixed.h"
#include "game/services/AnimateAlwaysRotateFixed.h"
#include "game/services/AnimateObstacleHammer.h"
#include "game/services/AnimateObstacleSpike.h"
#include "game/services/DetachOnStart.h"
#include "game/services/HoverAnimationFixed.h"
#include "game/services/RemoveOnBuild.h"
#include "game/services/RoutineExamples.h"
#include "platform/camera/Camera.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

using platform::SceneObject;
using platform::math::Euler;
using testing_support::TestEngine;

namespace {

// Each test builds its own engine and objects, attaches a component through Add, then advances
// time in small frames and compares the resulting transform with a pose worked out by hand. Add
// keeps the object inactive while the fields are set, so a component starts with its test values
// already in place. The spin and orbit tests spend one frame on start-up before taking their
// baseline, while the hammer and spike tests use a zero-length frame so that no animation time is
// lost. Expected values follow from frame count times step length, so changing either means
// recomputing them.
constexpr float kStep = 0.02f;  // one physics step per frame

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return platform::math::Angle(a, b);
}

// Adding to an inactive object holds back the component's start until setUp has written its
// fields, and reactivating then lets it run. An empty setUp is skipped because calling an empty
// std::function throws. T has to be named at the call, since it cannot be deduced from a lambda.
// The object ends up active whatever it was before.
template <class T>
T& Add(SceneObject& object, const std::function<void(T&)>& setUp = {}) {
    object.SetActive(false);
    T& component = *object.AddComponent<T>();
    if (setUp)
        setUp(component);
    object.SetActive(true);
    return component;
}

TEST(Spinning, DefaultsTurn120DegreesPerSecondAboutTheObjectsOwnUp) {
    for (bool fixed : {false, true}) {
        TestEngine t;
        SceneObject& object = t.world().CreateObject("Spinner");
        // The tilt separates the object's own up from world up. A spin about the world axis would
        // swing ownUp around and fail the dot product check below.
        const glm::quat tilted = Euler(90.0f, 0.0f, 30.0f);
        object.SetRotation(tilted);
        const glm::vec3 ownUp = object.up();
        if (fixed)
            Add<game::AnimateAlwaysRotateFixed>(object);
        else
            Add<game::AnimateAlwaysRotate>(object);
        t.Frame(kStep);
        const glm::quat start = object.rotation();
        // 25 frames of 0.02 s make 0.5 s, and 120 degrees per second over that time gives the 60
        // degrees expected. The frame before start was read is not part of the measurement.
        t.Frames(25, kStep);  // half a second
        EXPECT_NEAR(AngleBetween(start, object.rotation()), 60.0f, 0.05f) << (fixed ? "fixed" : "frame");
        EXPECT_NEAR(glm::dot(object.up(), ownUp), 1.0f, 1e-4f) << "its own up axis stays";
    }
}

TEST(Orbiting, AroundATargetTheObjectCirclesAndAroundItselfItSpinsInPlace) {
    TestEngine t;
    SceneObject& centre = t.world().CreateObject("Centre");
    SceneObject& moon = t.world().CreateObject("Moon");
    moon.SetPosition({2, 0, 0});
    Add<game::AnimateAlwaysRotateAroundFixed>(moon, [&](auto& c) {
        c.rotateSpeed = 90.0f;
        c.target = &centre;
    });
    SceneObject& top = t.world().CreateObject("Top");
    top.SetPosition({5, 1, 5});
    // A target equal to the object itself leaves no radius to circle on, so the position must hold
    // while the rotation still builds up.
    Add<game::AnimateAlwaysRotateAround>(top, [&](auto& c) { c.target = &top; });
    t.Frame(kStep);
    const glm::vec3 moonStart = moon.position();
    t.Frames(50, kStep);  // one second: a quarter turn about world up

    // Rotating the start position as a plain vector is enough because the centre stays at the
    // world origin. With a centre elsewhere, the offset from it would have to be rotated instead.
    const glm::vec3 expected = platform::math::AngleAxis(90.0f, {0, 1, 0}) * moonStart;
    EXPECT_NEAR(glm::distance(moon.position(), expected), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(moon.position()), 2.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(top.position(), glm::vec3(5, 1, 5)), 0.0f, 1e-5f);
    EXPECT_GT(AngleBetween(top.rotation(), glm::quat(1, 0, 0, 0)), 100.0f);
}

TEST(Hovering, RisesAndFallsOnceAPeriodTouchingTheStartEachTime) {
    TestEngine t;
    SceneObject& arrow = t.world().CreateObject("Arrow");
    arrow.SetPosition({1, 2, 3});
    Add<game::HoverAnimationFixed>(arrow, [](auto& c) {
        c.movementAmount = 1.0f;
        c.movementPeriod = 1.0f;
    });
    // 75 steps of 0.02 s cover one and a half periods, so the return to the start and a second
    // rise are both checked.
    for (int step = 1; step <= 75; ++step) {
        t.Frame(kStep);
        const float past = std::fmod(static_cast<float>(step) * kStep, 1.0f);
        // The height follows half a sine wave per period: step 25 gives past = 0.5 and s = 1, so y
        // = 3, and step 50 is back at y = 2. The max keeps rounding near pi from giving a height
        // below the start.
        const float s = std::max(0.0f, std::sin(past * std::numbers::pi_v<float>));
        ASSERT_NEAR(arrow.position().y, 2.0f + s, 1e-3f) << "step " << step;
        ASSERT_FLOAT_EQ(arrow.position().x, 1.0f);
    }
}

TEST(Hovering, NoAmountHoldsTheObjectWhereItStarted) {
    TestEngine t;
    SceneObject& arrow = t.world().CreateObject("Arrow");
    arrow.SetPosition({0, 1, 0});
    Add<game::HoverAnimationFixed>(arrow, [](auto& c) { c.movementAmount = 0.0f; });
    for (int i = 0; i < 30; ++i) {
        t.Frame(kStep);
        // Compared exactly, without a tolerance, so even a tiny drift in one frame fails.
        ASSERT_EQ(arrow.position(), glm::vec3(0, 1, 0));
    }
}

// One side of the hammer: start holds the head's first local rotation as Euler angles in degrees,
// and the sign of axis gives the direction of the swing.
struct HammerCase {
    game::ObstacleDirection direction;
    glm::vec3 start;
    glm::vec3 axis;
};

TEST(Hammer, EachSideStartsTiltedAndSwingsAboutItsOwnAxisBackAndForth) {
    for (const HammerCase& c : {HammerCase{game::ObstacleDirection::LEFT, {65, 180, 90}, {0, -1, 0}},
                                HammerCase{game::ObstacleDirection::RIGHT, {115, 180, 90}, {0, 1, 0}}}) {
        TestEngine t;
        SceneObject& stand = t.world().CreateObject("Stand");
        SceneObject& head = t.world().CreateObject("Head", &stand);
        Add<game::AnimateObstacleHammer>(stand, [&](auto& h) {
            h.obstacleDirection = c.direction;
            h.time = 0.5f;
            h.type = platform::Ease::Linear;
            h.hammer = &head;
        });
        // A frame of zero length lets the component start and pose the head without using up any
        // swing time, so the two 0.5 s runs below line up with the ends of the swing.
        t.Frame(0.0f);
        const glm::quat start = Euler(c.start);
        EXPECT_LT(AngleBetween(head.localRotation(), start), 0.1f);
        t.RunFor(0.5f, 0.05f);
        // The turn is multiplied on the right, so it is about the head's own tilted axis and not
        // the stand's. Linear easing over 0.5 s has covered the full 115 degrees here.
        EXPECT_LT(AngleBetween(head.localRotation(), start * platform::math::AngleAxis(115.0f, c.axis)),
                  0.5f);
        t.RunFor(0.5f, 0.05f);
        EXPECT_LT(AngleBetween(head.localRotation(), start), 0.5f) << "and back";
    }
}

TEST(Spike, DropsToItsStartAndRisesToWhereItWasPlacedOnlyInHeight) {
    TestEngine t;
    SceneObject& base = t.world().CreateObject("Base");
    SceneObject& spike = t.world().CreateObject("Spike", &base);
    spike.SetLocalPosition({0.5f, 1.0f, 0.2f});
    Add<game::AnimateObstacleSpike>(base, [&](auto& s) {
        s.startPoint = {0.0f, -1.0f, 0.0f};
        s.animationTime = 0.4f;
        s.tweenType = platform::Ease::Linear;
        s.spike = &spike;
    });
    t.Frame(0.0f);
    // The placed x of 0.5 and z of 0.2 are replaced by those of startPoint. Only the placed height
    // of 1 survives, as the top of the rise.
    EXPECT_EQ(spike.localPosition(), glm::vec3(0.0f, -1.0f, 0.0f));
    // Linear travel from -1 to 1 takes 0.4 s, so 0.2 s reaches 0, 0.4 s reaches 1 and 0.8 s is
    // back at -1.
    t.RunFor(0.2f, 0.05f);
    EXPECT_NEAR(spike.localPosition().y, 0.0f, 1e-3f);
    t.RunFor(0.2f, 0.05f);
    EXPECT_NEAR(spike.localPosition().y, 1.0f, 1e-3f);
    EXPECT_EQ(spike.localPosition().x, 0.0f);
    EXPECT_EQ(spike.localPosition().z, 0.0f);
    t.RunFor(0.4f, 0.05f);
    EXPECT_NEAR(spike.localPosition().y, -1.0f, 1e-3f) << "and down again";
}

TEST(FacingTheCamera, TheObjectLooksAtTheMainCameraAndIsMirroredOnce) {
    TestEngine t;
    SceneObject& camera = t.world().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetPosition({0, 5, -5});
    camera.AddComponent<platform::Camera>();
    SceneObject& sign = t.world().CreateObject("Sign");
    sign.SetLocalScale({2, 1, 1});
    Add<game::AlwaysLookAtCamera>(sign, [](auto& c) { c.reverseScaleX = true; });
    t.Frames(3);
    // Flipping the scale on every frame could also end at -2 after an odd number of flips. The
    // same check after one more frame is what proves that the mirroring happens once.
    EXPECT_EQ(sign.localScale(), glm::vec3(-2, 1, 1));
    EXPECT_NEAR(glm::dot(sign.forward(), glm::normalize(glm::vec3(0, 5, -5))), 1.0f, 1e-4f);
    camera.SetPosition({5, 0, 0});
    t.Frame();
    EXPECT_NEAR(glm::dot(sign.forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    EXPECT_EQ(sign.localScale(), glm::vec3(-2, 1, 1));
}

TEST(Housekeeping, DetachKeepsTheWorldPoseAndRemoveOnBuildLeavesNothing) {
    TestEngine t;
    SceneObject& parent = t.world().CreateObject("Parent");
    parent.SetPosition({1, 2, 3});
    parent.SetRotation(Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    SceneObject& child = t.world().CreateObject("Child", &parent);
    child.SetLocalPosition({1, 0, 0});
    // Read while still attached, so it includes the parent's offset, turn and scale, which the
    // child must keep after detaching.
    const glm::vec3 before = child.position();
    Add<game::DetachOnStart>(child);
    SceneObject& note = t.world().CreateObject("Note");
    Add<game::RemoveOnBuild>(note);
    // The handle is taken before the frame that removes the note. Afterwards the plain reference
    // no longer names a live object, and only the handle can be asked.
    platform::Handle<SceneObject> noteHandle = &note;
    t.Frame();
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_NEAR(glm::distance(child.position(), before), 0.0f, 1e-5f);
    // Without the parent's factor of 2, the child has to carry that scale itself to keep its world
    // size.
    EXPECT_NEAR(child.localScale().x, 2.0f, 1e-5f);
    EXPECT_FALSE(noteHandle);
}

TEST(RoutineExample, ThePeriodicProcessEndsAfterItsPeriodOfGameTime) {
    TestEngine t;
    SceneObject& object = t.world().CreateObject("Routine");
    auto& routine = Add<game::RoutineExamples>(object, [](auto& r) { r.period = 0.5f; });
    t.Frame();
    EXPECT_FALSE(routine.finished()) << "nothing starts it on its own";
    routine.StartPeriodicProcess();
    // The two runs bracket the 0.5 s period: 0.45 s is still short of it, and 0.55 s in total is
    // past it.
    t.RunFor(0.45f);
    EXPECT_FALSE(routine.finished());
    t.RunFor(0.1f);
    EXPECT_TRUE(routine.finished());
}

}  // namespace

// The path walker: ground covered per second of scaled time, the three ways of travel, facing
// the way it goes, and a still walker staying put.

#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/Math.h"
#include "platform/path/BezierWalker.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace platform {
namespace {

using testing_support::TestEngine;

// A straight 12-unit road along +x from (2, 0, 1).
const std::vector<glm::vec3> kRoad{{2, 0, 1}, {8, 0, 1}, {14, 0, 1}};

// A walker is set on a short road, the engine runs for a known time, and the object's place is
// compared with speed times time. MakeWalker switches the object off while it fills in the fields,
// so the walker comes alive with its points, speed and modes already in place. The tests then
// steer it through its public speed or the engine's time scale, and read the result from the
// object's position and heading. The walker lives in the engine's world, so the reference is good
// only as long as that engine.
BezierWalker& MakeWalker(TestEngine& t, float speed, PathTravel travel, PathLookAt lookAt = PathLookAt::None,
                         std::vector<glm::vec3> points = kRoad) {
    SceneObject& object = t.world().CreateObject("Truck");
    object.SetActive(false);
    auto* walker = object.AddComponent<BezierWalker>();
    walker->points = std::move(points);
    walker->speed = speed;
    walker->travelMode = travel;
    walker->lookAt = lookAt;
    object.SetActive(true);
    return *walker;
}

TEST(BezierWalker, CoversItsSpeedInWorldUnitsEverySecondAndStopsAtTheEnd) {
    TestEngine t;
    BezierWalker& walker = MakeWalker(t, 4.0f, PathTravel::Once);
    t.Frame();
    t.RunFor(1.5f);
    // 1.5 s at 4 units per second is 6 units from the start at x = 2. The tolerance of 0.1 is
    // worth 0.025 s of travel, which leaves room for the extra frame before the run.
    EXPECT_NEAR(walker.object().position().x, 2.0f + 6.0f, 0.1f);
    EXPECT_FALSE(walker.finished());
    t.RunFor(3.0f);
    // 4.5 s would cover 18 units, but the road has 12, so the walker is held at x = 14. The end
    // does not depend on frame timing, hence the tighter tolerance.
    EXPECT_NEAR(walker.object().position().x, 14.0f, 1e-3f);
    EXPECT_TRUE(walker.finished());
}

TEST(BezierWalker, SlowMotionSlowsIt) {
    TestEngine t;
    BezierWalker& walker = MakeWalker(t, 4.0f, PathTravel::Once);
    t->time().SetTimeScale(0.5f);
    t.Frame();
    t.RunFor(2.0f);
    // 2 s at half time scale is 1 s of walking, so 4 units; unscaled time would give 8.
    EXPECT_NEAR(walker.distanceTravelled(), 4.0f, 0.1f);
}

TEST(BezierWalker, AStillWalkerSitsAtThePathStartUntilGivenASpeed) {
    TestEngine t;
    BezierWalker& walker = MakeWalker(t, 0.0f, PathTravel::Once, PathLookAt::Forward);
    const glm::quat turned = math::Euler(0, 30, 0);
    walker.object().SetRotation(turned);
    t.RunFor(1.0f);
    EXPECT_EQ(walker.object().position(), kRoad.front());
    EXPECT_FALSE(walker.finished());
    // The speed is read while running, and the still second has saved up no distance: 1 s at 6
    // units per second leads from x = 2 to 8.
    walker.speed = 6.0f;
    t.RunFor(1.0f);
    EXPECT_NEAR(walker.object().position().x, 8.0f, 0.15f);
}

TEST(BezierWalker, AWalkerWithoutPointsLeavesItsObjectWhereItIs) {
    TestEngine t;
    SceneObject& object = t.world().CreateObject("Parked");
    object.SetPosition({5, 0, 5});
    // The speed is not zero, so only the lack of points keeps the object still. A path without
    // anchors answers with the origin, and following it would pull the object away from (5, 0, 5).
    object.AddComponent<BezierWalker>()->speed = 3.0f;
    t.RunFor(0.5f);
    EXPECT_EQ(object.position(), glm::vec3(5, 0, 5));
}

TEST(BezierWalker, LoopsBackToTheStartOrTurnsRoundAtTheEnd) {
    struct Case {
        PathTravel travel;
        // The loop starts over after 12 units and goes 4 on from x = 2, to 6; the ping-pong walker
        // comes 4 back from x = 14, to 10.
        float x;        // after 4 s at 4 units/s on the 12-unit road: 16 units of travel
        float heading;  // +1 facing +x, -1 facing back
    };
    for (const Case& c :
         {Case{PathTravel::Loop, 2.0f + 4.0f, 1.0f}, Case{PathTravel::PingPong, 14.0f - 4.0f, -1.0f}}) {
        TestEngine t;
        BezierWalker& walker = MakeWalker(t, 4.0f, c.travel, PathLookAt::Forward);
        t.Frame();
        t.RunFor(4.0f);
        EXPECT_NEAR(walker.object().position().x, c.x, 0.15f) << static_cast<int>(c.travel);
        EXPECT_NEAR(walker.object().forward().x, c.heading, 1e-3f) << static_cast<int>(c.travel);
        EXPECT_FALSE(walker.finished());
    }
}

TEST(BezierWalker, FacesTheWayItDrivesOnlyInForwardMode) {
    // A road that bends from +z to +x.
    const std::vector<glm::vec3> bend{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    for (PathLookAt mode : {PathLookAt::Forward, PathLookAt::None}) {
        TestEngine t;
        BezierWalker& walker = MakeWalker(t, 5.0f, PathTravel::Once, mode, bend);
        // Starts a quarter turn away from the first stretch, so Forward mode has to turn the
        // object and None has to leave it alone.
        const glm::quat start = math::Euler(0, -90, 0);
        walker.object().SetRotation(start);
        for (int i = 0; i < 150; ++i) {
            const glm::vec3 before = walker.object().position();
            t.Frame();
            const glm::vec3 moved = walker.object().position() - before;
            // A frame with almost no movement has no direction, and normalizing a zero vector
            // would give NaN.
            if (glm::length(moved) < 1e-4f)
                continue;
            if (mode == PathLookAt::Forward) {
                // The move is a straight chord across the bend while the heading follows the
                // curve, so about 8 degrees of difference is allowed.
                EXPECT_GT(glm::dot(walker.object().forward(), glm::normalize(moved)), 0.99f) << "frame " << i;
            } else {
                EXPECT_LT(math::Angle(walker.object().rotation(), start), 1e-3f) << "frame " << i;
            }
        }
    }
}

}  // namespace
}  // namespace platform

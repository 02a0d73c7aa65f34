// The navigation mesh built from world-space shapes, and the paths Detour finds on it.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Math.h"
#include "platform/navigation/Navigation.h"
#include "tests/navigation/NavTestSupport.h"

using namespace nav_test;
using platform::math::Euler;

namespace {

constexpr glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

// Distance from an axis-aligned rectangle around the origin; negative inside.
float RectangleGap(glm::vec2 p, glm::vec2 half) {
    const glm::vec2 d = glm::abs(p) - half;
    const float outside = glm::length(glm::max(d, glm::vec2(0.0f)));
    return outside > 0.0f ? outside : std::max(d.x, d.y);
}

float Across(glm::vec3 p) {
    return glm::length(glm::vec2(p.x, p.z));
}

class NavMeshTest : public testing::Test {
protected:
    testing_support::TestEngine t{NavContent()};
    platform::Navigation& nav = t->navigation();
    platform::NavBuildSettings settings = *t->content().navigation();
    std::vector<glm::vec3> path;
};

struct ObstacleCase {
    const char* name;
    NavShape obstacle;
    // How far a point at standing height is from the obstacle, across the ground.
    std::function<float(glm::vec3)> gap;
};

TEST_F(NavMeshTest, PathsGoAroundObstaclesOfEveryShapeAndTurn) {
    const glm::quat turn = Euler(0.0f, 45.0f, 0.0f);
    const ObstacleCase cases[] = {
        {"wall", NavShape::Box(NavSurface::Obstacle, {0, 1, 0}, kNoTurn, {1, 2, 10}),
         [](glm::vec3 p) {
             return RectangleGap({p.x, p.z}, {0.5f, 5.0f});
         }},
        {"turned wall", NavShape::Box(NavSurface::Obstacle, {0, 1, 0}, turn, {1, 2, 10}),
         [turn](glm::vec3 p) {
             const glm::vec3 local = glm::inverse(turn) * p;
             return RectangleGap({local.x, local.z}, {0.5f, 5.0f});
         }},
        {"pillar", NavShape::Capsule(NavSurface::Obstacle, {0, 0, 0}, {0, 3, 0}, 2.0f),
         [](glm::vec3 p) { return Across(p) - 2.0f; }},
        // Its widest part is above the floor: the agent's body would hit it there.
        {"ball", NavShape::Sphere(NavSurface::Obstacle, {0, 1, 0}, 2.5f),
         [](glm::vec3 p) { return Across(p) - 2.5f; }},
    };
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const NavShape shapes[] = {Floor(), c.obstacle};
        std::string failure;
        ASSERT_TRUE(nav.Build(shapes, settings, &failure)) << failure;
        ASSERT_TRUE(nav.FindPath({-6, 0, 0}, {6, 0, 0}, path));
        ASSERT_GE(path.size(), 3u) << "a straight line would cross the obstacle";
        EXPECT_LT(Across(path.front() - glm::vec3(-6, 0, 0)), 0.3f);
        EXPECT_LT(Across(path.back() - glm::vec3(6, 0, 0)), 0.3f);
        EXPECT_GT(PathLength(path), 12.5f);
        float closest = 1e9f;
        ForPointsAlong(path, [&](glm::vec3 p) { closest = std::min(closest, c.gap(p)); });
        // The mesh keeps about the agent's radius (0.4 m) from obstacles, within a cell or two.
        EXPECT_GT(closest, 0.15f);
    }
}

TEST_F(NavMeshTest, TheInsideOfASolidIsNoFloor) {
    // Recast sees surfaces only: without care, the floor under a block (and the space inside a
    // tall platform) reads as a walkable pocket that agents aiming at its centre would snap to.
    const ObstacleCase cases[] = {
        {"block", NavShape::Box(NavSurface::Obstacle, {0, 1.5f, 0}, kNoTurn, {6, 3, 6}), nullptr},
        {"platform", NavShape::Box(NavSurface::Walkable, {0, 1.5f, 0}, kNoTurn, {6, 3, 6}), nullptr},
    };
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const NavShape shapes[] = {Floor(), c.obstacle};
        ASSERT_TRUE(nav.Build(shapes, settings));
        EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 1.0f, nullptr));
        EXPECT_TRUE(nav.NearestPoint({5, 0, 5}, 1.0f, nullptr));
    }
    glm::vec3 onTop;
    ASSERT_TRUE(nav.NearestPoint({0, 3.2f, 0}, 0.5f, &onTop)) << "the platform's top is a floor";
    EXPECT_NEAR(onTop.y, 3.0f, 0.2f);
}

TEST_F(NavMeshTest, NoPathReachesAnIsland) {
    const NavShape shapes[] = {Floor(), Floor({20, -0.5f, 0}, {6, 1, 6})};
    ASSERT_TRUE(nav.Build(shapes, settings));
    EXPECT_FALSE(nav.FindPath({0, 0, 0}, {20, 0, 0}, path));
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(nav.NearestPoint({20, 0, 0}, 0.5f, nullptr)) << "the island has a mesh of its own";
    EXPECT_TRUE(nav.FindPath({19, 0, -1}, {21, 0, 1}, path)) << "and paths on it";
}

TEST_F(NavMeshTest, AShapeSetWithoutWalkableAreaLeavesNoMeshAndSaysWhy) {
    struct Case {
        const char* name;
        std::vector<NavShape> shapes;
        const char* reason;
    };
    const glm::quat onCorner = glm::rotation(glm::normalize(glm::vec3(1, 1, 1)), glm::vec3(0, 1, 0));
    const Case cases[] = {
        {"nothing", {}, "no walkable shape"},
        {"only obstacles",
         {NavShape::Box(NavSurface::Obstacle, {0, 1, 0}, kNoTurn, {4, 2, 4})},
         "no walkable shape"},
        {"narrower than the agent", {Floor({0, -0.5f, 0}, {0.6f, 1, 10})}, "radius"},
        // Every face slopes by 54.7 degrees.
        {"a cube on its corner",
         {NavShape::Box(NavSurface::Walkable, {0, 0, 0}, onCorner, {4, 4, 4})},
         "flat enough"},
    };
    const NavShape yard[] = {Floor()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(nav.Build(yard, settings));
        std::string failure;
        EXPECT_FALSE(nav.Build(c.shapes, settings, &failure));
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
        EXPECT_FALSE(nav.HasMesh()) << "the previous mesh must not linger";
        EXPECT_EQ(nav.unavailableReason(), failure);
        EXPECT_FALSE(nav.FindPath({0, 0, 0}, {1, 0, 1}, path));
        EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 5.0f, nullptr));
    }
}

}  // namespace

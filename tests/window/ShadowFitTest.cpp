// Where the sun's shadow map looks, and that it holds still under small camera moves.

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/ShadowFit.h"

namespace {

using platform::gfx::ShadowFocus;
using platform::gfx::SunViewProjection;

const glm::vec3 kSun = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.55f));
constexpr float kRadius = 20.0f;
constexpr int kMap = 1024;

glm::vec3 Project(const glm::mat4& matrix, const glm::vec3& point) {
    const glm::vec4 clip = matrix * glm::vec4(point, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(ShadowFit, FocusIsWhereTheCameraLooksOnTheGround) {
    const glm::vec3 down = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));
    const glm::vec3 focus = ShadowFocus({2.0f, 10.0f, -10.0f}, down, 100.0f);
    EXPECT_NEAR(glm::distance(focus, glm::vec3(2.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    // Looking level: a point ahead, on the ground, no farther than asked.
    const glm::vec3 level = ShadowFocus({0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 30.0f);
    EXPECT_EQ(level.y, 0.0f);
    EXPECT_GT(level.z, 0.0f);
    EXPECT_LE(level.z, 30.0f);
    // From very high up the focus stays within the limit along the view, dropped to the ground.
    const glm::vec3 far = ShadowFocus({0.0f, 500.0f, 0.0f}, down, 40.0f);
    EXPECT_EQ(far.y, 0.0f);
    EXPECT_NEAR(far.z, 40.0f * down.z, 1e-3f);
}

TEST(ShadowFit, CoversTheGroundAroundTheFocusAndCastersAboveIt) {
    const glm::vec3 focus(5.0f, 0.0f, 12.0f);
    const glm::mat4 sun = SunViewProjection(focus, kSun, kRadius, kMap);
    const float texel = 2.0f / kMap;
    const glm::vec3 centre = Project(sun, focus);
    EXPECT_LE(std::abs(centre.x), texel * 1.01f);
    EXPECT_LE(std::abs(centre.y), texel * 1.01f);
    for (const glm::vec3 offset :
         {glm::vec3(0.7f * kRadius, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -0.7f * kRadius),
          glm::vec3(0.0f, kRadius, 0.0f), glm::vec3(-0.5f * kRadius, 2.0f, 0.5f * kRadius)}) {
        const glm::vec3 p = Project(sun, focus + offset);
        EXPECT_LT(std::abs(p.x), 1.0f);
        EXPECT_LT(std::abs(p.y), 1.0f);
        EXPECT_GT(p.z, -1.0f);
        EXPECT_LT(p.z, 1.0f);
    }
    // Nearer the sun means smaller depth: a caster above the ground lies in front of it.
    EXPECT_LT(Project(sun, focus + kSun * 5.0f).z, centre.z);
}

TEST(ShadowFit, MovesOnlyInWholeTexels) {
    const glm::vec3 focus(3.3f, 0.0f, 7.1f);
    const glm::mat4 base = SunViewProjection(focus, kSun, kRadius, kMap);
    const float texelWorld = 2.0f * kRadius / kMap;
    for (float step : {0.013f, 0.2f, 0.71f, 3.4f}) {
        const glm::vec3 moved = focus + glm::vec3(step * texelWorld, 0.0f, step * 0.5f * texelWorld);
        const glm::mat4 next = SunViewProjection(moved, kSun, kRadius, kMap);
        // A fixed world point lands on the same texel grid: its shift is a whole number of texels.
        const glm::vec2 shift =
            (glm::vec2(Project(next, focus)) - glm::vec2(Project(base, focus))) * (kMap / 2.0f);
        EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f) << step;
        EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f) << step;
    }
}

}  // namespace

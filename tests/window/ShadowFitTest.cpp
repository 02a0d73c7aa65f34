// Where the sun's shadow map looks, and that it holds still as the camera follows.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/gfx/ShadowFit.h"

namespace {

using platform::gfx::FitSunView;
using platform::gfx::SunView;
using platform::gfx::VisibleGround;

const glm::vec3 kSun = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.55f));
constexpr int kMap = 1024;

glm::vec3 Project(const glm::mat4& matrix, const glm::vec3& point) {
    const glm::vec4 clip = matrix * glm::vec4(point, 1.0f);
    return glm::vec3(clip) / clip.w;
}

// A follow camera above and behind, looking down along +z (the engine's world is left-handed).
glm::mat4 FollowCamera(const glm::vec3& eye, float pitchDegrees) {
    const float pitch = glm::radians(pitchDegrees);
    const glm::vec3 forward(0.0f, -std::sin(pitch), std::cos(pitch));
    return glm::perspectiveLH_NO(glm::radians(55.0f), 540.0f / 960.0f, 0.3f, 1000.0f) *
           glm::lookAtLH(eye, eye + forward, glm::vec3(0, 1, 0));
}

TEST(ShadowFit, TheVisibleGroundIsWhereTheViewsCornersMeetIt) {
    const glm::vec3 eye(0.0f, 17.0f, -12.0f);
    const glm::mat4 camera = FollowCamera(eye, 52.0f);
    const auto ground = VisibleGround(glm::inverse(camera), eye, 200.0f);
    for (const glm::vec3& point : ground) {
        EXPECT_EQ(point.y, 0.0f);
        // Each corner lands on the screen's corner.
        const glm::vec3 ndc = Project(camera, point);
        EXPECT_NEAR(std::abs(ndc.x), 1.0f, 1e-3f);
        EXPECT_NEAR(std::abs(ndc.y), 1.0f, 1e-3f);
    }
    // The bottom of the screen sees nearer ground than the top, and the view widens with distance.
    EXPECT_LT(ground[0].z, ground[3].z);
    EXPECT_LT(ground[1].x - ground[0].x, ground[2].x - ground[3].x);

    // Looking at the horizon, the far corners stop at the limit.
    const glm::mat4 level = FollowCamera(eye, 5.0f);
    for (const glm::vec3& point : VisibleGround(glm::inverse(level), eye, 40.0f))
        EXPECT_LE(glm::distance(glm::vec3(point.x, eye.y, point.z), eye), 40.0f + 1e-3f);
}

TEST(ShadowFit, CoversTheGroundItIsGivenAndCastersAboveIt) {
    const glm::vec3 eye(3.0f, 17.0f, -12.0f);
    const auto ground = VisibleGround(glm::inverse(FollowCamera(eye, 52.0f)), eye, 45.0f);
    const SunView sun = FitSunView(ground, kSun, 3.0f, kMap);
    for (const glm::vec3& point : ground) {
        for (const glm::vec3 offset :
             {glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, -2.0f), glm::vec3(0.0f, 2.5f, 0.0f)}) {
            const glm::vec3 p = Project(sun.viewProjection, point + offset);
            EXPECT_LT(std::abs(p.x), 1.0f);
            EXPECT_LT(std::abs(p.y), 1.0f);
            EXPECT_GT(p.z, -1.0f);
            EXPECT_LT(p.z, 1.0f);
        }
        // A caster 15 m up the sun's way is still in front of the map's near plane, nearer than
        // the ground it shades.
        const glm::vec3 caster = Project(sun.viewProjection, point + kSun * 15.0f);
        EXPECT_GT(caster.z, -1.0f);
        EXPECT_LT(caster.z, Project(sun.viewProjection, point).z);
    }
    // The map spends its texels on the view: well under the 45 m the shadows reach.
    EXPECT_LT(sun.texelSize * kMap, 45.0f);
}

TEST(ShadowFit, AFollowingCameraMovesTheMapInWholeTexelsAndKeepsItsSize) {
    const glm::vec3 start(3.3f, 17.0f, -11.9f);
    const glm::vec3 probe(1.0f, 0.0f, 4.0f);  // a fixed point on the ground
    const auto fit = [](const glm::vec3& eye) {
        return FitSunView(VisibleGround(glm::inverse(FollowCamera(eye, 52.0f)), eye, 45.0f), kSun, 3.0f,
                          kMap);
    };
    const SunView base = fit(start);
    for (float step : {0.013f, 0.2f, 0.71f, 3.4f}) {
        const SunView next = fit(start + glm::vec3(step, 0.0f, step * 0.5f));
        EXPECT_EQ(next.texelSize, base.texelSize) << step;
        const glm::vec2 shift = (glm::vec2(Project(next.viewProjection, probe)) -
                                 glm::vec2(Project(base.viewProjection, probe))) *
                                (kMap / 2.0f);
        EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f) << step;
        EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f) << step;
    }
}

}  // namespace

#include "platform/gfx/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform::gfx {
namespace {

// The box grows and shrinks in these steps, so small changes of view keep its texels.
constexpr float kSizeStep = 4.0f;

}  // namespace

std::array<glm::vec3, 4> VisibleGround(const glm::mat4& inverseViewProjection,
                                       const glm::vec3& cameraPosition, float maxDistance) {
    std::array<glm::vec3, 4> ground;
    const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 far = inverseViewProjection * glm::vec4(corners[i][0], corners[i][1], 1.0f, 1.0f);
        const glm::vec3 ray = glm::normalize(glm::vec3(far) / far.w - cameraPosition);
        float distance = maxDistance;
        if (ray.y < -1e-4f && cameraPosition.y > 0.0f)
            distance = std::min(cameraPosition.y / -ray.y, maxDistance);
        glm::vec3 point = cameraPosition + ray * distance;
        point.y = 0.0f;
        ground[static_cast<std::size_t>(i)] = point;
    }
    return ground;
}

SunView FitSunView(std::span<const glm::vec3> receivers, const glm::vec3& towardsSun, float margin,
                   int mapSize) {
    const glm::vec3 direction = glm::normalize(towardsSun);
    const glm::vec3 up =
        std::abs(direction.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // A fixed orientation through the origin; only the box moves.
    const glm::mat4 view = glm::lookAtLH(direction, glm::vec3(0.0f), up);
    glm::vec3 low(1e30f), high(-1e30f);
    for (const glm::vec3& point : receivers) {
        const glm::vec3 inView = glm::vec3(view * glm::vec4(point, 1.0f));
        low = glm::min(low, inView);
        high = glm::max(high, inView);
    }
    if (receivers.empty())
        low = high = glm::vec3(0.0f);
    const float extent = std::max(high.x - low.x, high.y - low.y) + 2.0f * margin;
    const float size = std::max(kSizeStep, std::ceil(extent / kSizeStep) * kSizeStep);
    const float texel = size / static_cast<float>(std::max(mapSize, 1));
    const float half = size * 0.5f;
    const float x = std::floor((low.x + high.x) * 0.5f / texel) * texel;
    const float y = std::floor((low.y + high.y) * 0.5f / texel) * texel;
    // Casters up to a box's size towards the sun from the nearest receiver still cast.
    const float nearest = low.z - size;
    const float farthest = high.z + margin;
    SunView sun;
    sun.viewProjection = glm::orthoLH_NO(x - half, x + half, y - half, y + half, nearest, farthest) * view;
    sun.texelSize = texel;
    return sun;
}

}  // namespace platform::gfx

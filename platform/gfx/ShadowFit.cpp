/*
 * Picks a ground point from the camera's gaze and builds the sun's orthographic view-projection
 * around such a point. The two functions share no state; the first one's result fits the second
 * one's focus.
 */
#include "platform/gfx/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform::gfx {

glm::vec3 ShadowFocus(const glm::vec3& cameraPosition, const glm::vec3& cameraForward, float maxDistance) {
    const glm::vec3 forward = glm::normalize(cameraForward);
    float distance = maxDistance * 0.5f;
    // A ray that barely falls meets the ground very far off or never, so it keeps half of
    // maxDistance. From height 10 with forward.y -0.5, the distance is 20.
    if (forward.y < -0.05f && cameraPosition.y > 0.0f)
        distance = std::min(cameraPosition.y / -forward.y, maxDistance);
    glm::vec3 focus = cameraPosition + forward * distance;
    focus.y = 0.0f;
    return focus;
}

glm::mat4 SunViewProjection(const glm::vec3& focus, const glm::vec3& towardsSun, float radius, int mapSize) {
    const glm::vec3 direction = glm::normalize(towardsSun);
    // The up vector must not be parallel to the view direction, so a nearly overhead sun takes z
    // instead of y.
    const glm::vec3 up =
        std::abs(direction.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // A fixed orientation through the origin; only the box moves.
    const glm::mat4 view = glm::lookAtLH(direction, glm::vec3(0.0f), up);
    const glm::vec3 centre = glm::vec3(view * glm::vec4(focus, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
    // Rounds the box down to whole texels: with radius 50 and a 1000 texel map, a texel is 0.1 and
    // 3.27 becomes 3.2.
    const float x = std::floor(centre.x / texel) * texel;
    const float y = std::floor(centre.y / texel) * texel;
    const float depth = radius * 3.0f;
    return glm::orthoLH_NO(x - radius, x + radius, y - radius, y + radius, centre.z - depth,
                           centre.z + depth) *
           view;
}

}  // namespace platform::gfx

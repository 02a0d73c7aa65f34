/*
 * Turns held movement keys or a raw stick position into a direction no longer than 1.
 */
#include "platform/devices/MoveDirection.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Assert.h"

namespace platform {

glm::vec2 KeyboardDirection(const MoveKeys& keys) {
    const glm::vec2 direction(static_cast<float>(keys.right) - static_cast<float>(keys.left),
                              static_cast<float>(keys.up) - static_cast<float>(keys.down));
    // Normalizing a zero vector would divide by zero.
    if (direction == glm::vec2(0.0f))
        return direction;
    return glm::normalize(direction);
}

glm::vec2 StickDirection(glm::vec2 raw, float deadZone) {
    PC_ASSERT(deadZone >= 0.0f && deadZone < 1.0f,
              "give the stick a dead zone from 0 up to (not including) 1");
    const float length = glm::length(raw);
    if (length <= deadZone || length <= 0.0f)
        return glm::vec2(0.0f);
    // Strength grows from 0 at the dead zone's edge: with 0.24, a length of 0.62 gives 0.38 / 0.76
    // = 0.5.
    const float ramped = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
    return raw * (ramped / length);
}

}  // namespace platform

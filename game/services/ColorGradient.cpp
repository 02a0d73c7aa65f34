/*
 * Looks up a blended colour by scaling t to a position along the list and mixing its two
 * neighbours.
 */
#include "game/services/ColorGradient.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace game {

glm::vec4 EvaluateGradient(const ColorGradient& colors, float t) {
    if (colors.empty())
        return glm::vec4(1.0f);
    if (colors.size() == 1)
        return colors.front();
    // With three colours and t 0.75, span is 2 and at is 1.5, so colours 1 and 2 mix half and
    // half. At t 1 low is already the last index, and the min keeps high inside the list.
    const float span = static_cast<float>(colors.size() - 1);
    const float at = std::clamp(t, 0.0f, 1.0f) * span;
    const auto low = static_cast<std::size_t>(std::floor(at));
    const std::size_t high = std::min(low + 1, colors.size() - 1);
    return glm::mix(colors[low], colors[high], at - static_cast<float>(low));
}

}  // namespace game

#pragma once
// A colour gradient: colours spaced evenly from 0 to 1, blended linearly between. Content
// writes one as a list of colours, ["#FFD166", "#EF476F"].

#include <vector>

#include <glm/vec4.hpp>

namespace game {

using ColorGradient = std::vector<glm::vec4>;

// The colour at t (clamped to 0..1); white for an empty gradient.
glm::vec4 EvaluateGradient(const ColorGradient& gradient, float t);

}  // namespace game

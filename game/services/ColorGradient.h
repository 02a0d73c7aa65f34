#pragma once
// A colour gradient: colours spaced evenly from 0 to 1, blended linearly between. Content
// writes one as a list of colours, ["#FFD166", "#EF476F"].

#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/content/FieldReaders.h"

namespace game {

struct ColorGradient {
    std::vector<glm::vec4> colors;

    // The colour at t (clamped to 0..1); white for an empty gradient.
    glm::vec4 Evaluate(float t) const;
};

bool ReadField(ColorGradient& out, const nlohmann::json& value, platform::ContentContext& context);

}  // namespace game

template <>
inline std::string platform::FieldTypeName<game::ColorGradient>() {
    return "gradient";
}

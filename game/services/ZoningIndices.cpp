/*
 * Reads a Materials value from JSON content, given either as the string GROUND or as a number. On
 * failure it returns false and leaves out unchanged.
 */
#include "game/services/ZoningIndices.h"

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

bool ReadField(Materials& out, const nlohmann::json& value, platform::ContentContext& context) {
    if (value.is_string()) {
        if (value.get<std::string>() == "GROUND") {
            out = Materials::GROUND;
            return true;
        }
        context.Fail("expected \"GROUND\" or a material index, got \"" + value.get<std::string>() + "\"");
        return false;
    }
    std::int64_t index = 0;
    // The upper limit is that of int, so the cast below cannot overflow; whether a palette has
    // such an entry is checked at lookup.
    if (!platform::json_read::AsInt(value, 0, std::numeric_limits<int>::max(), index, context))
        return false;
    out = static_cast<Materials>(index);
    return true;
}

}  // namespace game

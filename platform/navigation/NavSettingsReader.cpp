/*
 * Checks the navigation block key by key and fills a NavBuildSettings, reporting each problem as
 * it goes instead of stopping at the first. Only a block that is not an object ends the reading
 * early. The layer lists are read first, then one loop over the block's members matches them
 * against a table of numeric keys and so catches unknown keys too. The local error lambda clears
 * ok whenever it reports, so one error withholds the whole result.
 */
#include "platform/navigation/NavSettingsReader.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/scene/Layers.h"

namespace platform {

namespace {

// Keeps an offending value from flooding the message: text over 40 characters is cut to 37 plus
// three dots, 40 again.
std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return text;
}

// %g drops trailing zeros, so 10.0f reads "10". Even a long result such as -1.17549e-38 takes 12
// characters and fits the buffer.
std::string Decimal(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

std::optional<NavBuildSettings> ReadNavigationSettings(
    const nlohmann::json& block, const LayerTable& layers,
    const std::function<void(const std::string& key, std::string message)>& fail) {
    bool ok = true;
    auto error = [&](const std::string& key, std::string message) {
        fail(key, std::move(message));
        ok = false;
    };
    if (!block.is_object()) {
        error("navigation",
              "expected {\"walkable\": [\"Ground\"], \"obstacles\": [...], ...}, got " + Shown(block));
        return std::nullopt;
    }
    NavBuildSettings settings;
    // The result tells whether the key is present, not whether it is valid. A list of the wrong
    // type therefore gets its own error and is not reported as missing as well.
    auto readLayers = [&](const char* key, LayerMask& mask) {
        const std::string field = std::string("navigation.") + key;
        const auto found = block.find(key);
        if (found == block.end())
            return false;
        if (!found->is_array()) {
            error(field, "expected a list of layer names, got " + Shown(*found));
            return true;
        }
        for (std::size_t i = 0; i < found->size(); ++i) {
            const nlohmann::json& name = (*found)[i];
            // An entry that is not a string gets -1 and shares the error for unknown names, since
            // get_ref would throw on it. A layer found at index 3 sets bit 3 of the mask.
            const int layer = name.is_string() ? layers.IndexOf(name.get_ref<const std::string&>()) : -1;
            if (layer < 0)
                error(field + "[" + std::to_string(i) + "]",
                      "no layer of the project is named " + Shown(name));
            else
                mask.bits |= 1u << layer;
        }
        return true;
    };
    if (!readLayers("walkable", settings.walkable))
        error("navigation.walkable", "missing: name the floor layers, e.g. [\"Ground\"]");
    readLayers("obstacles", settings.obstacles);

    struct Number {
        const char* key;
        float* value;
        float min;  // exclusive unless zero is allowed
        float max;
        bool zeroAllowed;
    };
    // The pointers aim into settings, so the loop below writes the fields directly and a key that
    // is absent leaves its default alone.
    const Number numbers[] = {
        {"agentRadius", &settings.agentRadius, 0.0f, 10.0f, false},
        {"agentHeight", &settings.agentHeight, 0.0f, 20.0f, false},
        {"maxClimb", &settings.maxClimb, 0.0f, 10.0f, true},
        {"maxSlope", &settings.maxSlope, 0.0f, 89.0f, true},
        {"cellSize", &settings.cellSize, 0.01f, 5.0f, false},
        {"cellHeight", &settings.cellHeight, 0.01f, 5.0f, false},
    };
    for (const auto& [key, member] : block.items()) {
        if (key == "walkable" || key == "obstacles")
            continue;
        const Number* number = nullptr;
        for (const Number& candidate : numbers) {
            if (key == candidate.key)
                number = &candidate;
        }
        const std::string field = "navigation." + key;
        if (!number) {
            error(field,
                  "unknown key (navigation has walkable, obstacles, agentRadius, agentHeight, maxClimb, "
                  "maxSlope, cellSize and cellHeight)");
            continue;
        }
        // NAN stands in for anything that is not a number and fails the isfinite test, so wrong
        // types and wrong ranges share one message.
        const double value = member.is_number() ? member.get<double>() : NAN;
        // The upper bound is included, the lower one only with zeroAllowed: maxSlope 0 passes,
        // agentRadius 0 does not.
        const bool inRange = std::isfinite(value) && value <= number->max &&
                             (number->zeroAllowed ? value >= number->min : value > number->min);
        if (!inRange) {
            error(field, "expected a number " + std::string(number->zeroAllowed ? "from " : "above ") +
                             Decimal(number->min) + " to " + Decimal(number->max) + ", got " + Shown(member));
            continue;
        }
        *number->value = static_cast<float>(value);
    }
    if (!ok)
        return std::nullopt;
    return settings;
}

}  // namespace platform

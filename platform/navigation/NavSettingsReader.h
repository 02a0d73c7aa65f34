#pragma once
// Reads the project file's "navigation" block:
//
//   "navigation": {"walkable": ["Ground"], "obstacles": ["Block", "Paintable", "Default"],
//                  "agentRadius": 0.4, "agentHeight": 2.0, "maxClimb": 0.4, "maxSlope": 45,
//                  "cellSize": 0.2, "cellHeight": 0.1}
//
// "walkable" is required; every other key is optional and keeps the default of
// NavBuildSettings. Layer names must be layers of the project. A layer listed under both is a
// floor. Errors name the key.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/navigation/NavBuildSettings.h"

namespace platform {

class LayerTable;

// `fail(key, message)` records an error; nullopt when any was recorded.
std::optional<NavBuildSettings> ReadNavigationSettings(
    const nlohmann::json& block, const LayerTable& layers,
    const std::function<void(const std::string& key, std::string message)>& fail);

}  // namespace platform

#pragma once
// Indices into a zoning palette's lists. Only the ground material is named; other materials,
// colours and gradients are addressed by number (static_cast<Colors>(2)).

#include <nlohmann/json_fwd.hpp>

#include "platform/content/FieldReaders.h"

namespace game {

enum class Materials : int { GROUND = 0 };
enum class Colors : int {};
enum class Gradients : int {};

// Content writes a material index as "GROUND" or as a number of the palette's list (1 for the
// props' material of the game's palettes).
bool ReadField(Materials& out, const nlohmann::json& value, platform::ContentContext& context);

}  // namespace game

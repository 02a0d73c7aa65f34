#pragma once
// Indices into a zoning palette's lists. Only the ground material has a name of its own; the
// others, and colours and gradients, are addressed by number (static_cast<Colors>(2)).

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class Materials : int { GROUND = 0 };
enum class Colors : int {};
enum class Gradients : int {};

// Content writes a material as "GROUND" or as its number in the palette's list (1 for the
// props' material of the game's palettes); the numbered ones have no names in the game.
inline std::span<const std::pair<std::string_view, Materials>> EnumNames(Materials) {
    static constexpr std::array<std::pair<std::string_view, Materials>, 4> kNames{{
        {"GROUND", Materials::GROUND},
        {"MATERIAL1", static_cast<Materials>(1)},
        {"MATERIAL2", static_cast<Materials>(2)},
        {"MATERIAL3", static_cast<Materials>(3)},
    }};
    return kNames;
}

}  // namespace game

#pragma once
// Indices into a zoning palette's lists. Only the ground material is named; colours and
// gradients are addressed by number (static_cast<Colors>(2)).

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class Materials { GROUND = 0 };
enum class Colors : int {};
enum class Gradients : int {};

inline std::span<const std::pair<std::string_view, Materials>> EnumNames(Materials) {
    static constexpr std::array<std::pair<std::string_view, Materials>, 1> kNames{{
        {"GROUND", Materials::GROUND},
    }};
    return kNames;
}

}  // namespace game

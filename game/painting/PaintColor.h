#pragma once
// The paint colours; a colour's number indexes the paint material bank's palettes.

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class PaintColor { RED = 0, YELLOW = 1, GREEN = 2, BLUE = 3, PINK = 4, PURPLE = 5 };

inline std::span<const std::pair<std::string_view, PaintColor>> EnumNames(PaintColor) {
    static constexpr std::array<std::pair<std::string_view, PaintColor>, 6> kNames{{
        {"RED", PaintColor::RED},
        {"YELLOW", PaintColor::YELLOW},
        {"GREEN", PaintColor::GREEN},
        {"BLUE", PaintColor::BLUE},
        {"PINK", PaintColor::PINK},
        {"PURPLE", PaintColor::PURPLE},
    }};
    return kNames;
}

}  // namespace game

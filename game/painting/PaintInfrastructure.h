#pragma once
// How a paintable part shows its progress: a growing line, or a clipping height in its own
// material.

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class PaintInfrastructure { Line = 0, Shader = 1 };

inline std::span<const std::pair<std::string_view, PaintInfrastructure>> EnumNames(PaintInfrastructure) {
    static constexpr std::array<std::pair<std::string_view, PaintInfrastructure>, 2> kNames{{
        {"Line", PaintInfrastructure::Line},
        {"Shader", PaintInfrastructure::Shader},
    }};
    return kNames;
}

}  // namespace game

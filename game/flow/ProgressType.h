#pragma once
// How a level measures the player's progress: only simple runner levels have a progress bar
// driven by the distance to the end point.

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class ProgressType { SIMPLERUNNER = 0, PATHRUNNER = 1, OTHER = 2 };

inline std::span<const std::pair<std::string_view, ProgressType>> EnumNames(ProgressType) {
    static constexpr std::array<std::pair<std::string_view, ProgressType>, 3> kNames{{
        {"SIMPLERUNNER", ProgressType::SIMPLERUNNER},
        {"PATHRUNNER", ProgressType::PATHRUNNER},
        {"OTHER", ProgressType::OTHER},
    }};
    return kNames;
}

}  // namespace game

#pragma once
// The gestures a touch can make, recognised when it is released.

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class GestureType { SWIPELEFT = 0, SWIPERIGHT = 1, SWIPEUP = 2, SWIPEDOWN = 3, TAP = 4 };

inline std::span<const std::pair<std::string_view, GestureType>> EnumNames(GestureType) {
    static constexpr std::array<std::pair<std::string_view, GestureType>, 5> kNames{{
        {"SWIPELEFT", GestureType::SWIPELEFT},
        {"SWIPERIGHT", GestureType::SWIPERIGHT},
        {"SWIPEUP", GestureType::SWIPEUP},
        {"SWIPEDOWN", GestureType::SWIPEDOWN},
        {"TAP", GestureType::TAP},
    }};
    return kNames;
}

}  // namespace game

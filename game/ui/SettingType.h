/*
 * Lists the settings and pairs each with its text name.
 */
#pragma once
// Which setting a stored settings toggle switches.

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class SettingType { SOUND = 0, VIBRATION = 1 };

// The argument only picks the overload by its type; its value is not read.
inline std::span<const std::pair<std::string_view, SettingType>> EnumNames(SettingType) {
    static constexpr std::array<std::pair<std::string_view, SettingType>, 2> kNames{{
        {"SOUND", SettingType::SOUND},
        {"VIBRATION", SettingType::VIBRATION},
    }};
    // The array is static, so the span stays valid after the return.
    return kNames;
}

}  // namespace game

#pragma once
// The groups of the reference registry. Every group but NONE ("NULL" in content and logs, the
// absence of a group) gets a list.

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class Group { NONE = 0, PLAYER = 1 };

inline std::span<const std::pair<std::string_view, Group>> EnumNames(Group) {
    static constexpr std::array<std::pair<std::string_view, Group>, 2> kNames{{
        {"NULL", Group::NONE},
        {"PLAYER", Group::PLAYER},
    }};
    return kNames;
}

inline std::string_view GroupName(Group group) {
    for (const auto& [name, value] : EnumNames(group)) {
        if (value == group)
            return name;
    }
    return "UNKNOWN";
}

}  // namespace game

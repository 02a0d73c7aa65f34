#pragma once
// The state of one level: only LevelInGame leaves READY, only Win and Fail leave INGAME, and
// WIN and FAIL last until the next scene load.

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class GameState { READY = 0, INGAME = 1, WIN = 2, FAIL = 3 };

inline std::span<const std::pair<std::string_view, GameState>> EnumNames(GameState) {
    static constexpr std::array<std::pair<std::string_view, GameState>, 4> kNames{{
        {"READY", GameState::READY},
        {"INGAME", GameState::INGAME},
        {"WIN", GameState::WIN},
        {"FAIL", GameState::FAIL},
    }};
    return kNames;
}

}  // namespace game

#pragma once
// Whether a purchase point is still to be bought or already bought (final until a reset).

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class TransactionState { AVAILABLE = 0, PURCHASED = 1 };

inline std::span<const std::pair<std::string_view, TransactionState>> EnumNames(TransactionState) {
    static constexpr std::array<std::pair<std::string_view, TransactionState>, 2> kNames{{
        {"AVAILABLE", TransactionState::AVAILABLE},
        {"PURCHASED", TransactionState::PURCHASED},
    }};
    return kNames;
}

}  // namespace game

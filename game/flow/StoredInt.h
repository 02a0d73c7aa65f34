#pragma once
// The store keeps 64-bit integers; the game's counters are 32-bit. A value beyond that range
// (never written by the game) is clamped rather than wrapped.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/store/PersistentStore.h"

namespace game {

inline int ReadStoredInt(const platform::PersistentStore& store, const std::string& key, int fallback) {
    const std::int64_t value = store.GetInt(key, fallback);
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace game

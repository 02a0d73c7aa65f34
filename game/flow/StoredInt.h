#pragma once
// The store keeps 64-bit integers; the game's counters are 32-bit. A value beyond that range
// (never written by the game) is clamped rather than wrapped, and the store logs the clamp.

#include <string>

#include "platform/store/PersistentStore.h"

namespace game {

inline int ReadStoredInt(const platform::PersistentStore& store, const std::string& key, int fallback) {
    return store.GetInt32(key, fallback);
}

}  // namespace game

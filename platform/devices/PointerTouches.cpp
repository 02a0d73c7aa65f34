/*
 * Keeps the pointers that are down in the unordered list held_ and searches it from the front.
 * Press adds an entry unless the pointer already has one, and its id stays taken until Release
 * erases that entry.
 */
#include "platform/devices/PointerTouches.h"

#include <algorithm>

namespace platform {

int PointerTouches::Press(Pointer pointer) {
    if (std::optional<int> existing = Find(pointer))
        return *existing;
    // With ids 0 and 2 held, this stops at 1.
    int id = 0;
    while (std::any_of(held_.begin(), held_.end(), [id](const Held& h) { return h.id == id; }))
        ++id;
    held_.push_back({pointer, id});
    return id;
}

std::optional<int> PointerTouches::Find(Pointer pointer) const {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; });
    if (it == held_.end())
        return std::nullopt;
    return it->id;
}

std::optional<int> PointerTouches::Release(Pointer pointer) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; });
    if (it == held_.end())
        return std::nullopt;
    const int id = it->id;
    held_.erase(it);
    return id;
}

}  // namespace platform

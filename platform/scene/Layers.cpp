/*
 * Looks names up by a linear scan of a fixed array and gathers the numbers found into a bit mask.
 */
#include "platform/scene/Layers.h"

#include "platform/core/Assert.h"

namespace platform {

int LayerTable::IndexOf(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty())
        return -1;
    for (int i = 0; i < kCount; ++i) {
        if (names_[i] == name)
            return i;
    }
    return -1;
}

const std::string& LayerTable::NameOf(int layer) const {
    PC_ASSERT(layer >= 0 && layer < kCount, "Layers are numbered 0 to 31.");
    return names_[layer];
}

void LayerTable::SetName(int layer, std::string name) {
    PC_ASSERT(layer >= 0 && layer < kCount, "Layers are numbered 0 to 31.");
    names_[layer] = std::move(name);
}

std::uint32_t LayerTable::Mask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int index = IndexOf(name);
        // An index of -1 must not reach the shift. Layers 0 and 3 give 1 | 8 = 9.
        if (index >= 0)
            mask |= 1u << index;
    }
    return mask;
}

}  // namespace platform

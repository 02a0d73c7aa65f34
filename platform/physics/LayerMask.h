#pragma once
// A set of layers (bit i: layer i). Content writes a mask as a list of layer names,
// "paintableMask": ["Paintable", "Ground"]; a name that project.json does not know is an error.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class ContentContext;

struct LayerMask {
    static constexpr std::string_view kFieldTypeName = "layer mask";

    std::uint32_t bits = ~0u;  // every layer unless content says otherwise

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0; }
    static LayerMask Of(std::initializer_list<int> layers) {
        LayerMask mask{0};
        for (int layer : layers)
            mask.bits |= 1u << layer;
        return mask;
    }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

bool ReadField(LayerMask& out, const nlohmann::json& value, ContentContext& context);

}  // namespace platform

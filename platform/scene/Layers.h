#pragma once
// The 32 named layers of scene objects. Names come from content/project.json; an unnamed
// layer has an empty name. Masks are bit sets of layer numbers.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class LayerTable {
public:
    static constexpr int kCount = 32;

    LayerTable() { names_[0] = "Default"; }
    // -1 when no layer has that name.
    int IndexOf(std::string_view name) const;
    const std::string& NameOf(int layer) const;
    void SetName(int layer, std::string name);
    // A mask of the named layers; unknown names add nothing.
    std::uint32_t Mask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kCount> names_;
};

}  // namespace platform

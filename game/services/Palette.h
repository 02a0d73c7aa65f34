#pragma once
// One look of a level for zoning: materials (entry 0 for the ground), colours and gradients.

#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "game/services/ColorGradient.h"
#include "platform/content/DataAsset.h"
#include "platform/render/Material.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Palette final : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Palette";
    static void Describe(platform::TypeBuilder<Palette>& type);

    std::vector<platform::MaterialPtr> materials;
    std::vector<glm::vec4> colors;
    std::vector<ColorGradient> gradients;
};

}  // namespace game

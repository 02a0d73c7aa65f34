#pragma once
// The look of one paint colour: the materials of its buckets, pouring stream, tank contents,
// painted walls and wall markers, and the colour of its particles.

#include <string_view>

#include <glm/vec4.hpp>

#include "platform/content/DataAsset.h"
#include "platform/render/Material.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class PaintPalette final : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "PaintPalette";
    static void Describe(platform::TypeBuilder<PaintPalette>& type);

    platform::MaterialPtr bucketMaterial;
    platform::MaterialPtr flowingMaterial;
    platform::MaterialPtr wobbleMaterial;  // its shader has "_FillAmount"
    platform::MaterialPtr paintedWallMaterial;
    platform::MaterialPtr markerMaterial;
    glm::vec4 particleColor{1.0f};
};

}  // namespace game

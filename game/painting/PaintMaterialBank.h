#pragma once
// The level's paint colour and the look of every colour. On creation it chooses the colour
// (optionally alternating through the store's "LevelColor") and colours every painter, filler,
// wall master and bucket the scene holds.

#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "game/painting/PaintColor.h"
#include "game/painting/PaintPalette.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class PaintTank;

class PaintMaterialBank : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PaintMaterialBank";
    static void Describe(platform::TypeBuilder<PaintMaterialBank>& type);

    // The newest bank wins; each level scene brings its own.
    static inline platform::Handle<PaintMaterialBank> instance;

    std::vector<platform::AssetRef<PaintPalette>> palettes;  // entry i serves colour i
    PaintColor paintColor0 = PaintColor::RED;
    bool isColorFromStore = false;

    // A colour without a palette is a content error: it is logged and gives none (white for
    // the particle colour).
    platform::MaterialPtr GetBucketMaterial(PaintColor color) const;
    platform::MaterialPtr GetFlowMaterial(PaintColor color) const;
    platform::MaterialPtr GetWobbleMaterial(PaintColor color) const;
    platform::MaterialPtr GetPaintedWallMaterial(PaintColor color) const;
    platform::MaterialPtr GetMarkerMaterial(PaintColor color) const;
    glm::vec4 GetParticleColor(PaintColor color) const;
    // Every tank collected on creation takes that colour's tank material.
    void SetPaintTanks(PaintColor color);

protected:
    void OnCreated() override;

private:
    const PaintPalette* PaletteOf(PaintColor color) const;
    PaintColor ChooseStoredColor();
    void FindAndAdjust();

    std::vector<platform::Handle<PaintTank>> paintTanks;
};

}  // namespace game

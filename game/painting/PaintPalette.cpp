/*
 * Registers the palette's fields by name for content to fill in; PaintMaterialBank then reads them
 * through its getters, so an unset material reaches callers as null.
 */
#include "game/painting/PaintPalette.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void PaintPalette::Describe(platform::TypeBuilder<PaintPalette>& type) {
    type.Field("bucketMaterial", &PaintPalette::bucketMaterial)
        .Field("flowingMaterial", &PaintPalette::flowingMaterial)
        .Field("wobbleMaterial", &PaintPalette::wobbleMaterial)
        .Field("paintedWallMaterial", &PaintPalette::paintedWallMaterial)
        .Field("markerMaterial", &PaintPalette::markerMaterial)
        .Field("particleColor", &PaintPalette::particleColor);
}

}  // namespace game

/*
 * Chooses the level's paint colour on creation and hands it to the scene's painters, fillers and
 * buckets and to the first wall master. The colour comes from content or, with isColorFromStore,
 * from the value the previous level left in the store. Later the bank answers look-ups: the
 * getters go through PaletteOf, which turns a colour's number into a palette or logs an error.
 */
#include "game/painting/PaintMaterialBank.h"

#include <string>

#include "game/flow/StoredInt.h"
#include "game/painting/PaintTank.h"
#include "game/painting/Painter.h"
#include "game/painting/ScenePresence.h"
#include "game/painting/WallMaster.h"
#include "game/supply/CollectiblePaint.h"
#include "game/supply/DroppingFillerLiquid.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/TypeInfo.h"
#include "platform/store/PersistentStore.h"

namespace game {

namespace {
constexpr int kColorsForExtraHouses = 5;  // RED to PINK
}

void PaintMaterialBank::Describe(platform::TypeBuilder<PaintMaterialBank>& type) {
    type.Field("palettes", &PaintMaterialBank::palettes)
        .Field("paintColor0", &PaintMaterialBank::paintColor0)
        .Field("isColorFromStore", &PaintMaterialBank::isColorFromStore);
}

void PaintMaterialBank::OnCreated() {
    // Published before anything is coloured, because PaintTank::SetTankColor and
    // IKDirector::SetParticleColor find the bank through it and do nothing without one.
    instance = this;
    paintTanks.clear();
    for (PaintTank* tank : FindPresent<PaintTank>(world()))
        paintTanks.emplace_back(tank);
    if (isColorFromStore) {
        // The old value must be read before the new one overwrites it, or the alternation would
        // lose track of the previous level.
        paintColor0 = ChooseStoredColor();
        store().SetInt("LevelColor", static_cast<int>(paintColor0));
    }
    FindAndAdjust();
}

// Successive levels alternate between the first colour and a random other one.
PaintColor PaintMaterialBank::ChooseStoredColor() {
    // A missing entry is read as 0. With six palettes, a stored 0 leads to a draw from 1 to 5; if
    // that is 3, the next level reads 3 and returns to RED, which stores 0 again.
    const int stored = ReadStoredInt(store(), "LevelColor", 0);
    const int count = static_cast<int>(palettes.size());
    // The loop below needs a colour other than 0 to draw, so fewer than two palettes must end
    // here.
    if (count < 2 || stored != 0)
        return PaintColor::RED;
    int draw = 0;
    while (draw == 0)
        draw = platform::Random::Range(0, count);
    return static_cast<PaintColor>(draw);
}

void PaintMaterialBank::FindAndAdjust() {
    for (Painter* painter : FindPresent<Painter>(world()))
        painter->SetColor(paintColor0);
    for (DroppingFillerLiquid* filler : FindPresent<DroppingFillerLiquid>(world()))
        filler->SetColor(paintColor0);
    // The first master found takes the level's colour, so at least one house matches the painters;
    // the others draw at random and may repeat it.
    bool first = true;
    for (WallMaster* master : FindPresent<WallMaster>(world())) {
        master->paintColor =
            first ? paintColor0 : static_cast<PaintColor>(platform::Random::Range(0, kColorsForExtraHouses));
        first = false;
    }
    for (CollectiblePaint* bucket : FindPresent<CollectiblePaint>(world()))
        bucket->SetColor(paintColor0);
}

const PaintPalette* PaintMaterialBank::PaletteOf(PaintColor color) const {
    // A negative number becomes a huge index in the unsigned cast, so the one size check rejects
    // both ends. An empty palette entry is treated like a missing one.
    const auto index = static_cast<std::size_t>(color);
    if (index < palettes.size() && palettes[index])
        return palettes[index].get();
    platform::Log::Error("[painting] the paint material bank has no palette for colour " +
                         std::to_string(static_cast<int>(color)));
    return nullptr;
}

platform::MaterialPtr PaintMaterialBank::GetBucketMaterial(PaintColor color) const {
    const PaintPalette* palette = PaletteOf(color);
    return palette ? palette->bucketMaterial : nullptr;
}

platform::MaterialPtr PaintMaterialBank::GetFlowMaterial(PaintColor color) const {
    const PaintPalette* palette = PaletteOf(color);
    return palette ? palette->flowingMaterial : nullptr;
}

platform::MaterialPtr PaintMaterialBank::GetWobbleMaterial(PaintColor color) const {
    const PaintPalette* palette = PaletteOf(color);
    return palette ? palette->wobbleMaterial : nullptr;
}

platform::MaterialPtr PaintMaterialBank::GetPaintedWallMaterial(PaintColor color) const {
    const PaintPalette* palette = PaletteOf(color);
    return palette ? palette->paintedWallMaterial : nullptr;
}

platform::MaterialPtr PaintMaterialBank::GetMarkerMaterial(PaintColor color) const {
    const PaintPalette* palette = PaletteOf(color);
    return palette ? palette->markerMaterial : nullptr;
}

glm::vec4 PaintMaterialBank::GetParticleColor(PaintColor color) const {
    const PaintPalette* palette = PaletteOf(color);
    return palette ? palette->particleColor : glm::vec4(1.0f);
}

// The material is looked up once, so a missing palette is logged once and not per tank; the tanks
// then receive a null material. Their paintColor fields stay as they are.
void PaintMaterialBank::SetPaintTanks(PaintColor color) {
    const platform::MaterialPtr material = GetWobbleMaterial(color);
    for (const platform::Handle<PaintTank>& tank : paintTanks) {
        // The handle is tested because a tank collected on creation may be gone by now.
        if (tank)
            tank->ChangeWobbleMaterial(material);
    }
}

}  // namespace game

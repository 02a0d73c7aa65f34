/*
 * Swaps the shared material of the ground objects once, at first activation, by the current level
 * of the LevelManager. That manager must be registered with its level set by then; without it
 * nothing happens and nothing is logged.
 */
#include "game/services/SimpleZoningManager.h"

#include "game/flow/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void SimpleZoningManager::Describe(platform::TypeBuilder<SimpleZoningManager>& type) {
    type.Field("materials", &SimpleZoningManager::materials)
        .Field("isZoning", &SimpleZoningManager::isZoning)
        .Field("levelsPerMaterial", &SimpleZoningManager::levelsPerMaterial, 1, 1000);
}

int SimpleZoningManager::MaterialIndex(int level, int perMaterial, int materialCount) {
    // Guards the division and the remainder against zero.
    if (perMaterial <= 0 || materialCount <= 0)
        return 0;
    // With 3 levels per material and 4 materials, level 7 gives 7 / 3 = 2, and level 12 gives 4 %
    // 4 = 0, starting the cycle again.
    const int index = (level / perMaterial) % materialCount;
    // The remainder keeps the sign of a negative level: level -4 gives -1, which becomes 3.
    return index < 0 ? index + materialCount : index;
}

void SimpleZoningManager::OnFirstActive() {
    const LevelManager* levels = LevelManager::Instance.get();
    if (!isZoning || !levels)
        return;
    if (materials.empty() || levelsPerMaterial <= 0) {
        platform::Log::Error("[zoning] " + object().name() +
                             ": SimpleZoningManager needs ground materials and levelsPerMaterial above 0");
        return;
    }
    const int index =
        MaterialIndex(levels->currentLevel, levelsPerMaterial, static_cast<int>(materials.size()));
    if (index == 0)
        return;
    for (platform::SceneObject* ground : world().FindAllWithTag("Ground")) {
        // Tagged objects without a renderer are passed over.
        if (platform::Renderer* renderer = ground->GetComponent<platform::Renderer>())
            renderer->SetSharedMaterial(materials[static_cast<std::size_t>(index)]);
    }
}

}  // namespace game

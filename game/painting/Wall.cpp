/*
 * Adds up the paint a wall receives and carries out its completion. Paint here only sums and
 * returns the new total without calling Completed, so completion has to be triggered from outside.
 * Completion then runs in a fixed order that ends with the component's own destruction.
 */
#include "game/painting/Wall.h"

#include "game/flow/GameManager.h"
#include "game/painting/WallMaster.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void Wall::Describe(platform::TypeBuilder<Wall>& type) {
    type.Field("completedPercentage", &Wall::completedPercentage, 0.0f, 100.0f)
        .Field("wallMaster", &Wall::wallMaster)
        .Field("completeReward", &Wall::completeReward, 0, 1000000000)
        .Operation("Completed", &Wall::Completed);
}

float Wall::Paint(float amount) {
    completedPercentage += amount;
    return completedPercentage;
}

float Wall::Paint(float amount, Painter* /*painter*/) {
    return Paint(amount);
}

void Wall::Completed() {
    if (completed)
        return;
    // Whoever painted it, the reward goes to the player.
    if (GameManager* manager = GameManager::instance.get())
        manager->AddCurrency(completeReward, object().position(), true);
    object().SetLayer(0);  // out of the painters' wall search
    completed = true;
    // The master finds the wall by this pointer, so the report goes out while the component is
    // still alive and destruction comes last.
    InformWallMaster();
    world().Destroy(this);
}

void Wall::SetMaterials(PaintColor /*paintColor*/) {}

void Wall::InformWallMaster() {
    if (WallMaster* master = wallMaster.get())
        master->CompletedWall(this);
}

}  // namespace game

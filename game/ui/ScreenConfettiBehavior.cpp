/*
 * Gives the game manager, if there is one, its own object as the confetti point.
 */
#include "game/ui/ScreenConfettiBehavior.h"

#include "game/flow/GameManager.h"
#include "platform/scene/SceneObject.h"

namespace game {

void ScreenConfettiBehavior::OnFirstActive() {
    if (GameManager* manager = GameManager::instance.get())
        manager->cameraConfettiPoint = &object();
}

}  // namespace game

#include "game/ui/TapToStart.h"

#include <utility>

#include "game/flow/GameManager.h"
#include "game/ui/CanvasHandler.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/UiSystem.h"

namespace game {

void TapToStart::Describe(platform::TypeBuilder<TapToStart>& type) {
    type.Field("SettingsMenu", &TapToStart::SettingsMenu);
}

bool TapToStart::FirstTouchWentDown() {
    const platform::Input& input = engine().input();
    const int heldBefore = std::exchange(heldFirstTouchId_, -1);
    if (input.touchCount() == 0)
        return false;
    const platform::Touch& touch = input.touches().front();
    const bool lifted =
        touch.phase == platform::TouchPhase::Ended || touch.phase == platform::TouchPhase::Canceled;
    if (!lifted)
        heldFirstTouchId_ = touch.id;
    return touch.phase == platform::TouchPhase::Began ||
           (touch.phase == platform::TouchPhase::Ended && touch.id != heldBefore);
}

void TapToStart::OnFrame() {
    const platform::Input& input = engine().input();
    // On a desktop, Space or Enter starts as a tap does.
    const bool key = input.GetKeyDown("Space") || input.GetKeyDown("Return");
    if (!FirstTouchWentDown() && !key)
        return;
    if (time().TimeSinceSceneLoad() <= kGuardSeconds)
        return;
    // The finger that went down, whatever id the device gave it.
    if (!key && engine().ui().IsTouchOverUi(input.touches().front().id))
        return;
    if (SettingsMenu && SettingsMenu->activeSelf())
        return;
    GameManager* manager = GameManager::instance.get();
    if (!manager)
        return;
    manager->LevelInGame();
    // "tap to start" goes away once the level runs, as it does for the swipe start.
    if (CanvasHandler* canvas = CanvasHandler::instance.get();
        canvas && manager->gameState == GameState::INGAME)
        canvas->DisableStartPanel();
}

}  // namespace game

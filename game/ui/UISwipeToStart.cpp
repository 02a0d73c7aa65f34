/*
 * Starts the level once the first finger has moved far enough sideways within one time window.
 * OnFrame adds up the movement, while the repeating ResetTimer clears the sum every
 * kWindowSeconds, so slow drift does not build up into a swipe.
 */
#include "game/ui/UISwipeToStart.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/ui/CanvasHandler.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void UISwipeToStart::Describe(platform::TypeBuilder<UISwipeToStart>& type) {
    type.Field("distanceToTrigger", &UISwipeToStart::distanceToTrigger, 0.0f, 10000.0f)
        .Field("sensitivity", &UISwipeToStart::sensitivity, -1000.0f, 1000.0f)
        .Operation("ResetTimer", &UISwipeToStart::ResetTimer);
}

void UISwipeToStart::OnFirstActive() {
    // Read once, so later movement is still measured against this width; a width of 0 makes
    // OnFrame count no movement.
    screenWidth = engine().screen().width;
    InvokeRepeating("ResetTimer", kWindowSeconds, kWindowSeconds);
}

void UISwipeToStart::ResetTimer() {
    totalDistanceInTime = 0.0f;
}

void UISwipeToStart::OnFrame() {
    const CanvasHandler* canvas = CanvasHandler::instance.get();
    if (canvas && canvas->settingsPanel && canvas->settingsPanel->activeSelf())
        return;
    const platform::Input& input = engine().input();
    // A share of the screen width, not pixels: 54 px on a 1080 px screen with sensitivity 2 gives
    // 0.1.
    float amount = 0.0f;
    if (input.touchCount() > 0 && screenWidth > 0)
        amount = sensitivity * (input.touches().front().deltaPosition.x / static_cast<float>(screenWidth));
    // The absolute value makes left and right count alike, and a negative sensitivity act like a
    // positive one.
    totalDistanceInTime += std::abs(amount);

    if (totalDistanceInTime > distanceToTrigger && time().TimeSinceSceneLoad() > kGuardSeconds) {
        if (GameManager* manager = GameManager::instance.get())
            manager->LevelInGame();
        if (CanvasHandler* handler = CanvasHandler::instance.get())
            handler->DisableStartPanel();
    }
}

}  // namespace game

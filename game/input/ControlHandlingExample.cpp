/*
 * Sums the horizontal drag reported by the input handler's move event and applies it to xAmount
 * once per frame, optionally moving the object along.
 */
#include "game/input/ControlHandlingExample.h"

#include "game/input/InputHandler.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void ControlHandlingExample::Describe(platform::TypeBuilder<ControlHandlingExample>& type) {
    type.Field("isActive", &ControlHandlingExample::isActive)
        .Field("sensitivity", &ControlHandlingExample::sensitivity, -1000.0f, 1000.0f)
        .Field("xAmount", &ControlHandlingExample::xAmount, -10000.0f, 10000.0f)
        .Field("moveObject", &ControlHandlingExample::moveObject);
}

void ControlHandlingExample::OnFirstActive() {
    const int width = engine().screen().width;
    // A 540-pixel-wide screen gives 2, so 50 pixels of drag at sensitivity 0.02 change xAmount by
    // 2. An unknown width falls back to 1 instead of dividing by zero.
    sceenCoef = width > 0 ? 1080.0f / static_cast<float>(width) : 1.0f;
    move_ = platform::Subscription(InputHandler::OnMove, [this](glm::vec2 drag) { xDragAmount += drag.x; });
}

void ControlHandlingExample::OnFrame() {
    if (isActive) {
        xAmount -= xDragAmount * sensitivity * sceenCoef;
        if (moveObject) {
            glm::vec3 local = object().localPosition();
            local.x = xAmount;
            object().SetLocalPosition(local);
        }
    }
    // Cleared even while inactive, so drag made then causes no jump on reactivation.
    xDragAmount = 0.0f;
}

}  // namespace game

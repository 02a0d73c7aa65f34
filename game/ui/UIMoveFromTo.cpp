/*
 * Puts the element at `from` and tweens it to `to`, in anchored coordinates through Move or in
 * screen pixels through MoveTransform. Both keep their tween in move_ and kill the previous one
 * first, so the latest call wins. Only x and y are used.
 */
#include "game/ui/UIMoveFromTo.h"

#include <algorithm>

#include "game/ui/UiMotion.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/RectTransform.h"

namespace game {

void UIMoveFromTo::Describe(platform::TypeBuilder<UIMoveFromTo>& type) {
    type.Field("from", &UIMoveFromTo::from)
        .Field("to", &UIMoveFromTo::to)
        .Field("toOriginalPoint", &UIMoveFromTo::toOriginalPoint)
        .Field("time", &UIMoveFromTo::time, 0.0f, 60.0f)
        .Field("delay", &UIMoveFromTo::delay, 0.0f, 3600.0f)
        .Field("easeType", &UIMoveFromTo::easeType)
        .Operation("Move", &UIMoveFromTo::Move)
        .Operation("MoveTransform", &UIMoveFromTo::MoveTransform);
}

void UIMoveFromTo::OnEnabled() {
    Move();
}

void UIMoveFromTo::Move() {
    platform::RectTransform* rect = object().GetComponent<platform::RectTransform>();
    if (!rect)
        return;
    // Must be read before the next line puts the element at `from`, or its own place would be
    // lost; the result overwrites `to`.
    if (toOriginalPoint)
        to = glm::vec3(rect->anchoredPosition, 0.0f);
    // Set now rather than by the tween, so the element already waits at `from` while the delay
    // runs.
    rect->anchoredPosition = {from.x, from.y};
    move_.Kill();
    move_ = ui_motion::AnchorTo(engine().tweens(), *rect, {to.x, to.y}, std::max(time, 0.0f))
                .SetDelay(std::max(delay, 0.0f))
                .SetEase(easeType);
}

void UIMoveFromTo::MoveTransform() {
    platform::RectTransform* rect = object().GetComponent<platform::RectTransform>();
    if (!rect)
        return;
    // Both points are pixels here, and toOriginalPoint plays no part.
    rect->SetScreenPosition({from.x, from.y});
    move_.Kill();
    move_ =
        ui_motion::ScreenMove(engine().tweens(), *rect, {from.x, from.y}, {to.x, to.y}, std::max(time, 0.0f))
            .SetDelay(std::max(delay, 0.0f))
            .SetEase(easeType);
}

}  // namespace game

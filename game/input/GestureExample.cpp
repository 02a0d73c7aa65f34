/*
 * Subscribes to the five gesture events on first activation and sends a fixed text for each
 * through one shared function to the canvas, if there is one.
 */
#include "game/input/GestureExample.h"

#include "game/input/GestureHandler.h"
#include "game/ui/CanvasHandler.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void GestureExample::Describe(platform::TypeBuilder<GestureExample>&) {}

void GestureExample::OnFirstActive() {
    left_ = platform::Subscription(GestureHandler::OnSwipeLeft, [] { Show("SWIPE LEFT"); });
    right_ = platform::Subscription(GestureHandler::OnSwipeRight, [] { Show("SWIPE RIGHT"); });
    up_ = platform::Subscription(GestureHandler::OnSwipeUp, [] { Show("SWIPE UP"); });
    down_ = platform::Subscription(GestureHandler::OnSwipeDown, [] { Show("SWIPE DOWN"); });
    tap_ = platform::Subscription(GestureHandler::OnTap, [] { Show("TAP"); });
}

void GestureExample::Show(const std::string& text) {
    CanvasHandler* canvas = CanvasHandler::instance.get();
    if (!canvas)
        return;
    // Earlier messages go first, so quick gestures replace each other's text instead of piling up.
    canvas->ClearUIMessages();
    canvas->DisplayUIMessage({0.0f, 0.25f, 0.0f}, text, {0.0f, 0.3f, 0.0f}, 1.0f, 3.0f, 0.3f, 0.2f, 0.1f);
}

}  // namespace game

/*
 * Logs the input handler's class-wide events from the component's first activation on. The
 * subscriptions are held in members, because the events outlive the scene while this listener
 * belongs to one component.
 */
#include "game/input/InputExample.h"

#include <sstream>

#include "game/input/InputHandler.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void InputExample::Describe(platform::TypeBuilder<InputExample>&) {}

void InputExample::OnFirstActive() {
    // A finger at rest gives no line here, since OnMove is fired only for a noticeable drag.
    move_ = platform::Subscription(InputHandler::OnMove, [](glm::vec2 movement) {
        std::ostringstream line;
        line << "(" << movement.x << ", " << movement.y << ")";
        platform::Log::Info(line.str());
    });
    start_ = platform::Subscription(InputHandler::OnStart, [] { platform::Log::Info("Started Touch"); });
    hold_ = platform::Subscription(InputHandler::OnHold, [] { platform::Log::Info("Holding Touch"); });
    release_ = platform::Subscription(InputHandler::OnRelease, [] { platform::Log::Info("Released Touch"); });
    idle_ = platform::Subscription(InputHandler::OnIdle, [] { platform::Log::Info("No Touch"); });
}

}  // namespace game

/*
 * Restarts the level on a tap, Space or Return. Taps come through the subscription and keys
 * through OnFrame; both end in Click, which ignores them until CanBeClicked has run.
 */
#include "game/ui/TapToRetry.h"

#include "game/input/GestureHandler.h"
#include "game/services/Essentials.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void TapToRetry::Describe(platform::TypeBuilder<TapToRetry>& type) {
    type.Operation("CanBeClicked", &TapToRetry::CanBeClicked);
}

void TapToRetry::OnFirstActive() {
    onTap_ = platform::Subscription(GestureHandler::OnTap, [this] { Click(); });
    // The name must match the operation registered in Describe; until the delay has passed, taps
    // and keys do nothing.
    Invoke("CanBeClicked", kGuardSeconds);
}

void TapToRetry::OnFrame() {
    const platform::Input& input = engine().input();
    if (input.GetKeyDown("Space") || input.GetKeyDown("Return"))
        Click();
}

void TapToRetry::CanBeClicked() {
    canBeClicked = true;
}

void TapToRetry::Click() {
    // A hidden panel's control stays subscribed but must not act.
    if (canBeClicked && IsActiveAndEnabled())
        Essentials::RestartLevel();
}

}  // namespace game

/*
 * Relays the game manager's static events to content-wired calls. Subscriptions taken on first
 * activation invoke the matching content event, and a win also starts a routine that waits
 * afterWinSeconds in unscaled time before invoking afterWin.
 */
#include "game/flow/GameStateEvents.h"

#include "game/flow/GameManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void GameStateEvents::Describe(platform::TypeBuilder<GameStateEvents>& type) {
    type.Field("onStart", &GameStateEvents::onStart)
        .Field("onWin", &GameStateEvents::onWin)
        .Field("onFail", &GameStateEvents::onFail)
        .Field("afterWin", &GameStateEvents::afterWin)
        .Field("afterWinSeconds", &GameStateEvents::afterWinSeconds, 0.0f, 3600.0f);
}

void GameStateEvents::OnFirstActive() {
    start_ = platform::Subscription(GameManager::OnStart, [this] { onStart.Invoke(); });
    fail_ = platform::Subscription(GameManager::OnFail, [this] { onFail.Invoke(); });
    win_ = platform::Subscription(GameManager::OnWin, [this] {
        onWin.Invoke();
        // The calls wired to onWin run first and may deactivate this object; afterWin is then
        // skipped, since a routine needs an active one.
        if (object().activeInHierarchy())
            StartRoutine(AfterWin());
    });
}

platform::Routine GameStateEvents::AfterWin() {
    co_await platform::UnscaledSeconds{afterWinSeconds};
    afterWin.Invoke();
}

}  // namespace game

/*
 * Starts an endless rise and fall of a spike object on first activation, between startPoint and
 * the height the scene gave it. Without a spike or a positive time it logs an error and moves
 * nothing.
 */
#include "game/services/AnimateObstacleSpike.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeInfo.h"
#include "platform/tween/Tweens.h"

namespace game {

void AnimateObstacleSpike::Describe(platform::TypeBuilder<AnimateObstacleSpike>& type) {
    type.Field("startPoint", &AnimateObstacleSpike::startPoint)
        .Field("animationTime", &AnimateObstacleSpike::animationTime, 0.0f, 3600.0f)
        .Field("tweenType", &AnimateObstacleSpike::tweenType)
        .Field("spike", &AnimateObstacleSpike::spike);
}

void AnimateObstacleSpike::OnFirstActive() {
    if (!spike || !(animationTime > 0.0f)) {
        platform::Log::Error("[motion] " + object().name() +
                             ": AnimateObstacleSpike needs a spike and an animationTime");
        return;
    }
    // Read before the spike is moved: placed at y 2 with startPoint y 0, it travels 0 to 2, while
    // the reverse order would give 0 to 0.
    endPoint = spike->localPosition();
    spike->SetLocalPosition(startPoint);
    // The tween drives y alone, so x and z stay at startPoint's values.
    engine()
        .tweens()
        .LocalMoveY(*spike, endPoint.y, animationTime)
        .SetEase(tweenType)
        .SetLoops(-1, platform::LoopType::PingPong);
}

}  // namespace game

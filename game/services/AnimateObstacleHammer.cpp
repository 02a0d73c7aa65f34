/*
 * Poses a hammer object and hands it to an endless back-and-forth tween, all on first activation;
 * after that the tween system does the moving. The direction picks both the start pose and the
 * sign of the swing axis, so the two sides mirror each other: their x angles, 65 and 115, lie 25
 * degrees either side of 90.
 */
#include "game/services/AnimateObstacleHammer.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeInfo.h"
#include "platform/tween/Tweens.h"

namespace game {

void AnimateObstacleHammer::Describe(platform::TypeBuilder<AnimateObstacleHammer>& builder) {
    builder.Field("obstacleDirection", &AnimateObstacleHammer::obstacleDirection)
        .Field("time", &AnimateObstacleHammer::time, 0.0f, 3600.0f)
        .Field("type", &AnimateObstacleHammer::type)
        .Field("hammer", &AnimateObstacleHammer::hammer);
}

void AnimateObstacleHammer::OnFirstActive() {
    glm::vec3 axis{0.0f};
    switch (obstacleDirection) {
        case ObstacleDirection::LEFT:
            startRotation = {65.0f, 180.0f, 90.0f};
            axis = {0.0f, -1.0f, 0.0f};
            break;
        case ObstacleDirection::RIGHT:
            startRotation = {115.0f, 180.0f, 90.0f};
            axis = {0.0f, 1.0f, 0.0f};
            break;
        default:
            return;
    }
    // Written as a negated comparison so that a NaN time is refused along with zero and negative
    // ones.
    if (!hammer || !(time > 0.0f)) {
        platform::Log::Error("[motion] " + object().name() +
                             ": AnimateObstacleHammer needs a hammer and a time");
        return;
    }
    // The pose is set before the tween is made, so the swing begins from the tilt and not from the
    // scene's placement.
    hammer->SetLocalRotation(platform::math::Euler(startRotation));
    engine()
        .tweens()
        .RotateLocal(*hammer, axis, kSwingDegrees, time)
        .SetEase(type)
        .SetLoops(-1, platform::LoopType::PingPong);
}

}  // namespace game

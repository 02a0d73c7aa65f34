/*
 * Moves an object along half a sine wave above the position it had when it first became active.
 * Each physics step advances a phase that wraps at the period, then sets the position outright, so
 * whatever else moved the object in between is overwritten.
 */
#include "game/services/HoverAnimationFixed.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void HoverAnimationFixed::Describe(platform::TypeBuilder<HoverAnimationFixed>& type) {
    type.Field("movementAmount", &HoverAnimationFixed::movementAmount, -10000.0f, 10000.0f)
        .Field("movementPeriod", &HoverAnimationFixed::movementPeriod, 0.0f, 3600.0f);
}

void HoverAnimationFixed::OnFirstActive() {
    firstPos = object().position();
    hoveredPos = firstPos + movementAmount * glm::vec3(0.0f, 1.0f, 0.0f);
}

void HoverAnimationFixed::OnPhysicsStep() {
    // A period of no length has no arch to follow: the object rests where it started.
    if (!(movementPeriod > 0.0f)) {
        object().SetPosition(firstPos);
        return;
    }
    pastTime = std::fmod(pastTime + time().FixedDeltaTime(), movementPeriod);
    // With a period of 1, pastTime 0.25 gives about 0.71 and 0.5 gives the peak, 1. The clamp
    // absorbs rounding near the ends.
    const float s = std::clamp(std::sin(pastTime / movementPeriod * std::numbers::pi_v<float>), 0.0f, 1.0f);
    object().SetPosition(firstPos + (hoveredPos - firstPos) * s);
}

}  // namespace game

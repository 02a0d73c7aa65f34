/*
 * Sets up one endless ping-pong scale tween when the component first becomes active; after that
 * the tween does all the work.
 */
#include "game/ui/WavingText.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/tween/Tweens.h"

namespace game {

void WavingText::Describe(platform::TypeBuilder<WavingText>& type) {
    type.Field("period", &WavingText::period, 0.0f, 60.0f)
        .Field("tweenType", &WavingText::tweenType)
        .Field("beginScale", &WavingText::beginScale, 0.0f, 1000.0f)
        .Field("endScale", &WavingText::endScale, 0.0f, 1000.0f);
}

void WavingText::OnFirstActive() {
    // Written as a negation so that a NaN period is refused along with zero and negative ones.
    if (!(period > 0.0f)) {
        platform::Log::Error("[ui] " + object().name() + ": WavingText.period must be longer than 0 s");
        return;
    }
    platform::SceneObject& self = object();
    // Read before the scale is overwritten, so both factors apply to the same size: 2 swings
    // between 2.0 and 2.2 with the defaults.
    const glm::vec3 size = self.localScale();
    self.SetLocalScale(size * beginScale);
    engine()
        .tweens()
        .ScaleTo(self, size * endScale, period)
        .SetEase(tweenType)
        .SetLoops(-1, platform::LoopType::PingPong);
}

}  // namespace game

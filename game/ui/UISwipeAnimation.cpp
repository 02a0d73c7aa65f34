/*
 * Starts one endless back-and-forth tween on first activation. No handle to it is kept, and
 * xAmount and time are read only at that moment, so changing them later does not alter the motion.
 */
#include "game/ui/UISwipeAnimation.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace game {

void UISwipeAnimation::Describe(platform::TypeBuilder<UISwipeAnimation>& type) {
    type.Field("xAmount", &UISwipeAnimation::xAmount, -10000.0f, 10000.0f)
        .Field("time", &UISwipeAnimation::time, 0.0f, 3600.0f);
}

void UISwipeAnimation::OnFirstActive() {
    // Describe lets content set 0, but an endless loop needs a leg of some length; written as a
    // negation, the test also rejects NaN.
    if (!(time > 0.0f)) {
        platform::Log::Error("[ui] " + object().name() + ": UISwipeAnimation.time must be longer than 0 s");
        return;
    }
    platform::SceneObject& self = object();
    // An interface element moves by its anchored position; anything else by its local x.
    if (platform::RectTransform* rect = self.GetComponent<platform::RectTransform>()) {
        // The tween runs on after this method, so its callbacks check a handle on every use.
        platform::Handle<platform::RectTransform> target = rect;
        // From x = 20 with xAmount 100 the element swings between 20 and 120; a negative xAmount
        // sends it left first.
        engine()
            .tweens()
            .FloatTo(
                self, [target] { return target ? target->anchoredPosition.x : 0.0f; },
                [target](float x) {
                    if (platform::RectTransform* r = target.get())
                        r->anchoredPosition.x = x;
                },
                rect->anchoredPosition.x + xAmount, time)
            .SetLoops(-1, platform::LoopType::PingPong);
        return;
    }
    engine()
        .tweens()
        .LocalMoveX(self, self.localPosition().x + xAmount, time)
        .SetLoops(-1, platform::LoopType::PingPong);
}

}  // namespace game

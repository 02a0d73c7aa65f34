/*
 * Restarts a fade each time the component is enabled: alpha goes back to 1, and a delayed tween
 * takes it to 0 and then deactivates this component's object. Without a canvas group nothing runs
 * and the object stays on.
 */
#include "game/ui/UIFadeOut.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Canvas.h"

namespace game {

void UIFadeOut::Describe(platform::TypeBuilder<UIFadeOut>& type) {
    type.Field("canvasGroup", &UIFadeOut::canvasGroup)
        .Field("time", &UIFadeOut::time, 0.0f, 3600.0f)
        .Field("delay", &UIFadeOut::delay, 0.0f, 3600.0f);
}

void UIFadeOut::OnEnabled() {
    platform::CanvasGroup* group = canvasGroup.get();
    if (!group)
        return;
    // An earlier fade left running would keep lowering alpha and could switch the object off in
    // the middle of the new one.
    fade_.Kill();
    group->alpha = 1.0f;
    // The tween's callbacks run after this method returns, so they hold handles and check them
    // instead of trusting raw pointers.
    platform::Handle<platform::CanvasGroup> target = canvasGroup;
    platform::Handle<platform::SceneObject> self = &object();
    fade_ = engine()
                .tweens()
                .FadeTo(
                    group->object(), [target] { return target ? target->alpha : 0.0f; },
                    [target](float alpha) {
                        if (platform::CanvasGroup* g = target.get())
                            g->alpha = alpha;
                    },
                    0.0f, std::max(time, 0.0f))
                .SetDelay(std::max(delay, 0.0f))
                .SetEase(platform::Ease::InSine)
                .OnComplete([self] {
                    if (self)
                        self->SetActive(false);
                });
}

}  // namespace game

#include "game/ui/UIScaleFromTo.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void UIScaleFromTo::Describe(platform::TypeBuilder<UIScaleFromTo>& type) {
    type.Field("from", &UIScaleFromTo::from)
        .Field("to", &UIScaleFromTo::to)
        .Field("toOriginalSize", &UIScaleFromTo::toOriginalSize)
        .Field("time", &UIScaleFromTo::time, 0.0f, 60.0f)
        .Field("delay", &UIScaleFromTo::delay, 0.0f, 3600.0f)
        .Field("easeType", &UIScaleFromTo::easeType);
}

void UIScaleFromTo::OnEnabled() {
    platform::SceneObject& self = object();
    // A second enabling while the first entrance still runs must not take its shrunken size for
    // the element's own.
    if (scale_.IsActive()) {
        scale_.Kill();
    } else if (toOriginalSize) {
        to = self.localScale();
    }
    self.SetLocalScale(from);
    scale_ = engine()
                 .tweens()
                 .ScaleTo(self, to, std::max(time, 0.0f))
                 .SetDelay(std::max(delay, 0.0f))
                 .SetEase(easeType);
}

}  // namespace game

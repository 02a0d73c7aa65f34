#include "game/ui/UIShowFPS.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"

namespace game {

void UIShowFPS::Describe(platform::TypeBuilder<UIShowFPS>&) {}

void UIShowFPS::OnFirstActive() {
    fpsText = object().GetComponent<platform::Text>();
}

void UIShowFPS::OnFrame() {
    platform::Text* label = fpsText.get();
    const float dt = time().UnscaledDeltaTime();
    // A frame of no time (a paused clock) has no rate to show.
    if (!label || !(dt > 0.0f))
        return;
    label->text = std::to_string(static_cast<long long>(1.0f / dt));
}

}  // namespace game

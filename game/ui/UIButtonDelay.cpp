#include "game/ui/UIButtonDelay.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Widgets.h"

namespace game {

void UIButtonDelay::Describe(platform::TypeBuilder<UIButtonDelay>& type) {
    type.Field("time", &UIButtonDelay::time, 0.0f, 3600.0f).Operation("Activate", &UIButtonDelay::Activate);
}

void UIButtonDelay::OnCreated() {
    // Content cannot leave a component switched off, so the delay holds the button itself;
    // taps are read before any component first runs, hence on creation.
    if (platform::Button* button = object().GetComponent<platform::Button>())
        button->SetEnabled(false);
}

void UIButtonDelay::OnFirstActive() {
    Invoke("Activate", time);
}

void UIButtonDelay::Activate() {
    if (platform::Button* button = object().GetComponent<platform::Button>())
        button->SetEnabled(true);
}

}  // namespace game

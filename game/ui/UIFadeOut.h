#pragma once
// Whenever enabled: fully visible, then after a delay fades out and switches its object off
// (a flash over the screen when a level opens, a hint that goes away).

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tweens.h"

namespace platform {
class CanvasGroup;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class UIFadeOut : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UIFadeOut";
    static void Describe(platform::TypeBuilder<UIFadeOut>& type);

    platform::Handle<platform::CanvasGroup> canvasGroup;
    float time = 1.0f;
    float delay = 1.0f;

protected:
    void OnEnabled() override;

private:
    platform::TweenHandle fade_;
};

}  // namespace game

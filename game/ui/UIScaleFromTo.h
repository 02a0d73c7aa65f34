#pragma once
// An entrance: whenever the element is enabled its scale eases from one size to another (or to
// its own size), so panels and buttons pop in.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweens.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class UIScaleFromTo : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UIScaleFromTo";
    static void Describe(platform::TypeBuilder<UIScaleFromTo>& type);

    glm::vec3 from{0.0f};
    glm::vec3 to{1.0f};
    bool toOriginalSize = true;
    float time = 0.35f;
    float delay = 0.0f;
    platform::Ease easeType = platform::Ease::OutBack;

protected:
    void OnEnabled() override;

private:
    platform::TweenHandle scale_;
};

}  // namespace game

#pragma once
// Moves an interface element from one point to another with a tween: by anchored position
// whenever it is enabled (entrances), or across the screen from a pixel point (flying coins).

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

class UIMoveFromTo : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UIMoveFromTo";
    static void Describe(platform::TypeBuilder<UIMoveFromTo>& type);

    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    bool toOriginalPoint = false;  // Move ends at the element's own anchored position
    float time = 0.5f;
    float delay = 0.0f;
    platform::Ease easeType = platform::Ease::Linear;

    // Anchored position from `from` to `to` (or the element's own place).
    void Move();
    // Across the screen from the pixel point `from` to the pixel point `to`; replaces a Move
    // still running, so the two never pull the element apart.
    void MoveTransform();

protected:
    void OnEnabled() override;

private:
    platform::TweenHandle move_;
};

}  // namespace game

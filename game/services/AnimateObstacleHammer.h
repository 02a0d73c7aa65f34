/*
 * Holds the settings of a swinging hammer and the table that pairs each ObstacleDirection with its
 * text name. The settings are read when the component first becomes active, so they have to be in
 * place by then.
 */
#pragma once
// A swinging hammer: the hammer object starts tilted to its side and swings 115 degrees about
// a local axis and back, without end.

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Easing.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

enum class ObstacleDirection { LEFT = 0, RIGHT = 1 };

// The argument's value is ignored; its type alone selects this overload. The span views a static
// table, so it stays valid after the call. A new direction needs an entry here and a case in
// OnFirstActive.
inline std::span<const std::pair<std::string_view, ObstacleDirection>> EnumNames(ObstacleDirection) {
    static constexpr std::array<std::pair<std::string_view, ObstacleDirection>, 2> kNames{{
        {"LEFT", ObstacleDirection::LEFT},
        {"RIGHT", ObstacleDirection::RIGHT},
    }};
    return kNames;
}

class AnimateObstacleHammer : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AnimateObstacleHammer";
    static void Describe(platform::TypeBuilder<AnimateObstacleHammer>& type);

    static constexpr float kSwingDegrees = 115.0f;

    ObstacleDirection obstacleDirection = ObstacleDirection::LEFT;
    // Must be above zero, or the swing is not started and an error is logged.
    float time = 1.0f;
    platform::Ease type = platform::Ease::InOutSine;
    platform::Handle<platform::SceneObject> hammer;

protected:
    void OnFirstActive() override;

private:
    // Not a described field: OnFirstActive derives it from obstacleDirection.
    glm::vec3 startRotation{0.0f};
};

}  // namespace game

#pragma once
// A rising spike: it drops to its start point and rises to where the scene placed it and back,
// without end (only its height moves).

#include <string_view>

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

class AnimateObstacleSpike : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AnimateObstacleSpike";
    static void Describe(platform::TypeBuilder<AnimateObstacleSpike>& type);

    glm::vec3 startPoint{0.0f};  // local position
    float animationTime = 1.0f;
    platform::Ease tweenType = platform::Ease::InOutSine;
    platform::Handle<platform::SceneObject> spike;

protected:
    void OnFirstActive() override;

private:
    glm::vec3 endPoint{0.0f};
};

}  // namespace game

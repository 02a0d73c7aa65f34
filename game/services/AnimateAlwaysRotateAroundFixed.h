#pragma once
// Orbits its object around a target's position about a world axis, in the physics step.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class AnimateAlwaysRotateAroundFixed : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AnimateAlwaysRotateAroundFixed";
    static void Describe(platform::TypeBuilder<AnimateAlwaysRotateAroundFixed>& type);

    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float rotateSpeed = 120.0f;  // degrees per second
    platform::Handle<platform::SceneObject> target;

protected:
    void OnPhysicsStep() override;
};

}  // namespace game

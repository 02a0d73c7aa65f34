#pragma once
// Spins its object about its own axes in the physics step: direction × rotateSpeed degrees per
// second.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class AnimateAlwaysRotateFixed : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AnimateAlwaysRotateFixed";
    static void Describe(platform::TypeBuilder<AnimateAlwaysRotateFixed>& type);

    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float rotateSpeed = 120.0f;  // degrees per second

protected:
    void OnPhysicsStep() override;
};

}  // namespace game

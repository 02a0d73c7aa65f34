#pragma once
// Spins its object about its own axes, every frame: direction × rotateSpeed degrees per second.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class AnimateAlwaysRotate : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AnimateAlwaysRotate";
    static void Describe(platform::TypeBuilder<AnimateAlwaysRotate>& type);

    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float rotateSpeed = 120.0f;  // degrees per second

protected:
    void OnFrame() override;
};

}  // namespace game

#pragma once
// Hovers its object: it rises by movementAmount and falls back once per period, touching its
// start at the beginning of each (an arch, not a full wave). It owns the object's position.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class HoverAnimationFixed : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "HoverAnimationFixed";
    static void Describe(platform::TypeBuilder<HoverAnimationFixed>& type);

    float movementAmount = 0.5f;
    float movementPeriod = 1.0f;

protected:
    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    float pastTime = 0.0f;
    glm::vec3 firstPos{0.0f};
    glm::vec3 hoveredPos{0.0f};
};

}  // namespace game

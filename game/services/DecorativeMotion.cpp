#include "game/services/DecorativeMotion.h"

#include <glm/geometric.hpp>

#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"

namespace game::DecorativeMotion {

void SpinLocal(platform::SceneObject& object, const glm::vec3& eulerDegrees) {
    object.SetRotation(object.rotation() * platform::math::Euler(eulerDegrees));
}

void OrbitAround(platform::SceneObject& object, const glm::vec3& center, const glm::vec3& axis, float degrees) {
    // No axis, no turn (a zero vector has no direction to turn about).
    if (glm::dot(axis, axis) <= 0.0f)
        return;
    const glm::quat turn = platform::math::AngleAxis(degrees, glm::normalize(axis));
    object.SetPositionAndRotation(center + turn * (object.position() - center), turn * object.rotation());
}

}  // namespace game::DecorativeMotion

/*
 * Turns its object towards the main camera after each frame, and leaves the rotation alone while
 * there is no such camera. The optional mirroring is separate: it flips the sign of the local x
 * scale on first activation.
 */
#include "game/services/AlwaysLookAtCamera.h"

#include <glm/geometric.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void AlwaysLookAtCamera::Describe(platform::TypeBuilder<AlwaysLookAtCamera>& type) {
    type.Field("reverseScaleX", &AlwaysLookAtCamera::reverseScaleX);
}

void AlwaysLookAtCamera::OnFirstActive() {
    if (!reverseScaleX)
        return;
    glm::vec3 scale = object().localScale();
    scale.x = -scale.x;
    object().SetLocalScale(scale);
}

void AlwaysLookAtCamera::OnAfterFrame() {
    const platform::Camera* camera = platform::Camera::Main(world());
    if (!camera)
        return;
    const glm::vec3 toCamera = camera->object().position() - object().position();
    // An object exactly at the camera's position gives a zero vector, which has no direction to
    // look along.
    if (glm::dot(toCamera, toCamera) <= 0.0f)
        return;
    object().SetRotation(platform::math::LookRotation(toCamera));
}

}  // namespace game

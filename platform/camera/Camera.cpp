/*
 * Computes a camera's view and projection matrices from its scene object and clip settings, and
 * uses both to map world points to screen pixels. The matrices are built anew on each call, so
 * they follow the object and the engine's screen size without any cached state.
 */
#include "platform/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace platform {

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView, 1.0f, 179.0f)
        .Field("nearClipPlane", &Camera::nearClipPlane, 0.0001f, 100000.0f)
        .Field("farClipPlane", &Camera::farClipPlane, 0.001f, 1e+07f);
}

Camera* Camera::Main(const World& world) {
    return world.FindFirst<Camera>(
        [](const Camera& camera) { return camera.object().CompareTag("MainCamera"); });
}

float Camera::Aspect() const {
    const Screen& screen = engine().screen();
    // A screen of zero height would divide by zero, so it counts as square.
    return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // +x right, +y up, +z forward is a left-handed frame: the camera looks along its +z.
    const glm::vec3 eye = object().position();
    return glm::lookAtLH(eye, eye + object().forward(), object().up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Screen& screen = engine().screen();
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    const float depth = view.z;
    // Here w equals the view depth, so zero means a point in the camera's own plane, which has no
    // projection.
    if (clip.w == 0.0f)
        return {0.0f, 0.0f, depth};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to pixels: ndc.x 0.5 on a width of 800 gives 600. Behind the camera w is negative
    // and mirrors x and y, so check z first.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(screen.width),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(screen.height), depth};
}

}  // namespace platform

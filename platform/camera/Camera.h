#pragma once
// A perspective camera. The main camera is the first active camera whose object is tagged
// "MainCamera". Screen points are in pixels with y growing upwards from the bottom edge;
// z is the distance in front of the camera (negative behind it).

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

class Camera final : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";
    static void Describe(TypeBuilder<Camera>& type);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    static Camera* Main(const World& world);

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    float Aspect() const;
};

}  // namespace platform

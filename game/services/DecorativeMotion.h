#pragma once
// The turns the spinning and orbiting components share, by frame or by physics step: each pair
// of components differs only in the hook that drives it.

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Turns its object about its own axes by direction x rotateSpeed degrees per second.
class SpinAboutOwnAxes : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<SpinAboutOwnAxes>& type);

    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float rotateSpeed = 120.0f;  // degrees per second

protected:
    void Turn(float dt);
};

// Turns its object's position and rotation about the world axis direction through the target's
// position, rotateSpeed degrees per second.
class OrbitAroundTarget : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<OrbitAroundTarget>& type);

    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float rotateSpeed = 120.0f;  // degrees per second
    platform::Handle<platform::SceneObject> target;

protected:
    void Turn(float dt);
};

}  // namespace game

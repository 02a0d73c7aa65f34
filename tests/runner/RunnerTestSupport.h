#pragma once
// Runner scenes built in code on the game's own layers ("Ground", "Water", "Block"): one
// physics step per frame, boxes on a layer, and a runner with its controller's designer values.

#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace runner_test {

constexpr float kStep = 0.02f;

inline testing_support::TestEngineOptions GameLayers() {
    testing_support::TestEngineOptions options;
    options.content = testing_support::GameContent();
    return options;
}

class RunnerScene {
public:
    RunnerScene() : t(GameLayers()) {}

    int Layer(const std::string& name) { return t->content().layers().IndexOf(name); }

    platform::SceneObject& Box(const std::string& name, glm::vec3 center, glm::vec3 size,
                               const std::string& layer) {
        platform::SceneObject& object = t.world().CreateObject(name);
        object.SetPosition(center);
        object.SetLayer(Layer(layer));
        object.AddComponent<platform::BoxCollider>()->size = size;
        return object;
    }
    // Ground whose top is at height top, under x in [-half, half] and z in [z0, z1].
    platform::SceneObject& Ground(float z0, float z1, float top = 0.0f, float half = 4.0f,
                                  const std::string& layer = "Ground") {
        return Box("Ground", {0.0f, top - 0.5f, (z0 + z1) / 2.0f}, {2.0f * half, 1.0f, z1 - z0}, layer);
    }

    // A runner whose controller of type T is set up by `setUp` before it starts.
    template <class T, class SetUp>
    T& Runner(glm::vec3 at, SetUp setUp) {
        platform::SceneObject& object = t.world().CreateObject("Runner");
        object.SetActive(false);
        object.SetTag("Player");
        object.SetPosition(at);
        auto* controller = object.AddComponent<T>();
        controller->minXPosition = -3.0f;
        controller->maxXPosition = 3.0f;
        controller->speed = 0.0f;
        controller->gravity = 20.0f;
        controller->rayOffset = {0.0f, 1.0f, 0.0f};
        controller->heightOffset = 0.5f;
        controller->rayLength = 1.5f;
        controller->lookAtTarget = false;
        setUp(*controller);
        object.SetActive(true);
        return *controller;
    }

    void Step(int count = 1) { t.Frames(count, kStep); }

    testing_support::TestEngine t;
};

}  // namespace runner_test

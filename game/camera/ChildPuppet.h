#pragma once
// Turns a separate visual object (the puppet, usually the character's model) to face the
// direction in which its moving object travels over the ground, a little every physics step.
// The moving object keeps its own rotation.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class ChildPuppet : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ChildPuppet";
    static void Describe(platform::TypeBuilder<ChildPuppet>& type);

    // Steps shorter than this (squared, over the ground) do not turn the puppet.
    static constexpr float kMinSquaredTravel = 1e-5f;

    platform::Handle<platform::SceneObject> puppet;
    float rotationLerpCo = 0.9f;  // fraction of the remaining turn per physics step

    void ActivatePuppet();
    // The puppet keeps its last rotation; travel meanwhile counts on the next active step.
    void InactivatePuppet();

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    bool puppetActive = true;
    glm::vec3 lastPos{0.0f};
};

}  // namespace game

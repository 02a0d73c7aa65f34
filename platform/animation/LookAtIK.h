#pragma once
// A look-at solver: after every frame's updates it turns a head (its +z) towards a target, by
// at most maxAngle from the head's own pose, blended by the position weight (0: the head's
// own pose, recorded when the solver is first active; 1: looking at the target).

#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class SceneObject;

class LookAtIK final : public Component {
public:
    static constexpr std::string_view kTypeName = "LookAtIK";
    static void Describe(TypeBuilder<LookAtIK>& type);

    Handle<SceneObject> head;
    Handle<SceneObject> target;
    float positionWeight = 0.0f;
    float maxAngle = 80.0f;  // degrees: a head does not turn round to look behind

    // Poses the head now (also run after every frame).
    void Solve();

protected:
    void OnFirstActive() override;
    void OnAfterFrame() override;

private:
    glm::quat headRest_{1.0f, 0.0f, 0.0f, 0.0f};
    bool restRecorded_ = false;
};

}  // namespace platform

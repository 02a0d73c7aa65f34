#pragma once
// An arm solver: after every frame's updates it turns a two-bone chain (shoulder, elbow, hand
// scene objects) so the hand reaches its target's position and takes its rotation, the elbow
// bending towards a pole hint. The weights blend from the chain's own pose (0) to the solved one
// (1): the position weight for the reach, the rotation weight for the hand's turn. The chain's
// own pose is its rest pose, recorded when the solver is first active.

#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class SceneObject;

class ArmIK final : public Component {
public:
    static constexpr std::string_view kTypeName = "ArmIK";
    static void Describe(TypeBuilder<ArmIK>& type);

    Handle<SceneObject> shoulder;  // turns the upper arm; the elbow is its child (or below)
    Handle<SceneObject> elbow;     // turns the forearm; the hand is its child (or below)
    Handle<SceneObject> hand;
    Handle<SceneObject> target;
    Handle<SceneObject> pole;  // optional: the elbow bends towards it
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;

    // Poses the chain now (also run after every frame).
    void Solve();

protected:
    void OnFirstActive() override;
    void OnAfterFrame() override;

private:
    void RecordRest();

    glm::quat shoulderRest_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat elbowRest_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat handRest_{1.0f, 0.0f, 0.0f, 0.0f};
    bool restRecorded_ = false;
};

}  // namespace platform

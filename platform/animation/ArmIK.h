#pragma once
// An arm solver: after every frame's updates it turns a two-bone chain (shoulder, elbow, hand
// scene objects) so the hand reaches its target's position and takes its rotation, the elbow
// bending towards a pole hint. The weights blend from the chain's own pose (0) to the solved one
// (1): the position weight for the reach, the rotation weight for the hand's turn. The chain's
// own pose is its rest pose, recorded when the solver is first active.

#include <cstdint>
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
    // What the last solve was worked out from, besides the objects' poses.
    struct Inputs {
        const SceneObject* shoulder = nullptr;
        const SceneObject* elbow = nullptr;
        const SceneObject* hand = nullptr;
        const SceneObject* target = nullptr;
        const SceneObject* pole = nullptr;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        bool operator==(const Inputs&) const = default;
    };

    void RecordRest();
    void Pose(SceneObject& upperBone, SceneObject& lowerBone, SceneObject& handBone, const SceneObject* goal);

    glm::quat shoulderRest_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat elbowRest_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat handRest_{1.0f, 0.0f, 0.0f, 0.0f};
    bool restRecorded_ = false;
    Inputs solvedWith_;
    std::uint64_t solvedAt_ = 0;  // the world's change clock after the last solve; 0 before it
};

}  // namespace platform

#pragma once
// The follow camera the game works with: every physics step it moves, critically damped, to a
// fixed offset from its target; it may look at the target, hold its x, yaw and slide sideways
// as the target moves off a centre, and swing around the target over one second.

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class FixedCamFollow : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "FixedCamFollow";
    static void Describe(platform::TypeBuilder<FixedCamFollow>& type);

    // Share of the remaining yaw and sideways shift closed per physics step.
    static constexpr float kPositionTurn = 0.05f;
    static constexpr float kTurnPeriod = 1.0f;

    // The one created last.
    static inline platform::Handle<FixedCamFollow> Instance;

    platform::Handle<platform::SceneObject> target;
    glm::vec3 lookOffset{0.0f};
    glm::vec3 offsetManuel{0.0f};  // replaces the measured offset unless zero
    float smoothTime = 0.3f;
    bool lookAtTarget = false;
    bool lockX = false;
    bool isFollowing = true;
    bool isRotatingByPosition = false;
    platform::Handle<platform::SceneObject> centerObject;
    float maxAngleChange = 30.0f;
    float xPosDifference = 5.0f;
    float maxAdditionalXOffset = 0.0f;

    void SetNewTarget(platform::SceneObject* newTarget) { target = newTarget; }
    // Swings the camera and its offset by the turn from oldForward to newForward over a second.
    void TurnCamera(const glm::vec3& oldForward, const glm::vec3& newForward);

    const glm::vec3& offset() const { return offset_; }
    float additionalXOffset() const { return additionalXOffset_; }
    const glm::quat& rotation0() const { return rotation0_; }

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    void RotateByPosition();

    glm::vec3 offset_{0.0f};
    glm::vec3 vel_{0.0f};
    glm::vec3 initialPosition_{0.0f};
    glm::quat rotation0_{1.0f, 0.0f, 0.0f, 0.0f};
    float additionalXOffset_ = 0.0f;
};

}  // namespace game

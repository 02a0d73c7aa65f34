#pragma once
// The frame-rate twin of the follow camera: it follows in the frame update (time step = the
// frame time) and has no rotation by position. Its turn still runs at the physics step.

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

class CamFollow : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CamFollow";
    static void Describe(platform::TypeBuilder<CamFollow>& type);

    static constexpr float kTurnPeriod = 1.0f;

    // The one created last.
    static inline platform::Handle<CamFollow> Instance;

    platform::Handle<platform::SceneObject> target;
    glm::vec3 lookOffset{0.0f};
    glm::vec3 offsetManuel{0.0f};
    float smoothTime = 0.3f;
    bool lookAtTarget = false;
    bool lockX = false;
    bool isFollowing = true;

    void SetNewTarget(platform::SceneObject* newTarget) { target = newTarget; }
    void TurnCamera(const glm::vec3& oldForward, const glm::vec3& newForward);

    const glm::vec3& offset() const { return offset_; }

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnFrame() override;

private:
    glm::vec3 offset_{0.0f};
    glm::vec3 vel_{0.0f};
    glm::vec3 initialPosition_{0.0f};
};

}  // namespace game

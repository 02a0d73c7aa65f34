#pragma once
// The painting arm: while its painter pours paint into a wall, the head turns to the wall, the
// painting hand rises or sinks with the wall's progress and points at it, and the spray runs in
// the paint colour. A tenth of a second after the last paint step the spray stops and the arm
// and head blend back to their own pose.

#include <string_view>

#include <glm/vec3.hpp>

#include "game/painting/PaintColor.h"
#include "platform/animation/ArmIK.h"
#include "platform/animation/LookAtIK.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class IKDirector : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "IKDirector";
    static void Describe(platform::TypeBuilder<IKDirector>& type);

    // How long the spray runs on after a paint step.
    static constexpr float kEndPaintDelay = 0.1f;
    // Per physics step, idle weights keep this share (they fall by 30 %).
    static constexpr float kWeightKeep = 0.7f;
    // Per paint step, the hand turns this share of the way to its aim.
    static constexpr float kHandTurn = 0.3f;

    platform::Handle<platform::SceneObject> handTarget;
    platform::Handle<platform::SceneObject> lookTarget;
    float handTargetPositionChange = 1.0f;  // the hand's height range over a wall's progress
    platform::Handle<platform::ParticleSystem> squirtParticle;
    PaintColor paintColor = PaintColor::RED;

    // One paint step at the wall's position; completeAmount is the wall's progress (0 .. 1).
    void SetTargets(const glm::vec3& wallPosition, float completeAmount);
    void SetParticleColor(PaintColor color);

    bool painting() const { return painting_; }
    platform::ArmIK* armSolver() const { return armSolver_.get(); }
    platform::LookAtIK* lookSolver() const { return lookSolver_.get(); }

protected:
    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    void EndPaint();
    void SetIKWeight(float weight);

    platform::Handle<platform::ArmIK> armSolver_;
    platform::Handle<platform::LookAtIK> lookSolver_;
    float handTargetLocalY0_ = 0.0f;
    float squirtRate0_ = 0.0f;
    bool painting_ = false;
};

}  // namespace game

#pragma once
// What the two runner controllers share: a character that moves forward along world +z while
// a sideways drag steers it to a lateral target (world x). The target is clamped between two
// bounds, which shrink to keep a small gap from "Block" walls beside the character; a simple
// gravity keeps it on "Ground" and "Water" colliders below it and lets it fall where there is
// none. CharacterMovementAcceleratedFixed moves in the physics step, CharacterMovementAccelerated
// in the frame.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/Event.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class RunnerMovement : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<RunnerMovement>& type);

    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kLateralSmoothTime = 0.05f;
    static constexpr float kWallRayLength = 5.0f;
    static constexpr float kTurnFraction = 0.05f;
    static constexpr float kSnapDistance = 0.1f;

    bool isActive = false;
    float sensitivity = 0.02f;  // world units per reference pixel
    float sceenCoef = 1.0f;     // reference width over the screen width, set when first active
    float minXPosition = -2.0f;
    float maxXPosition = 2.0f;
    float speed = 5.0f;
    bool isGravityEnabled = false;
    float gravity = 20.0f;
    glm::vec3 rayOffset{0.0f, 1.0f, 0.0f};
    float heightOffset = 0.0f;
    float rayLength = 1.5f;
    float slowDown = 1.0f;
    float lateralWallDistance = 0.02f;
    bool lookAtTarget = true;

    // Entry points for level content (the level's start and end).
    void StartMoving() { isActive = true; }
    void StopMoving() { isActive = false; }

    float xAmount() const { return xAmount_; }
    float xDragAmount() const { return xDragAmount_; }
    float currentMinX() const { return currentMinX_; }
    float currentMaxX() const { return currentMaxX_; }
    float ySpeed() const { return ySpeed_; }

protected:
    void OnFirstActive() override;

    // Each step's parts, in the order the controllers run them.
    void UpdateLateralTarget();
    void UpdateWallBounds();
    void Move(float dt);
    void ApplyGravity(float dt);
    void ClearDrag() { xDragAmount_ = 0.0f; }

private:
    void OnDrag(float x) { xDragAmount_ += x; }

    float xDragAmount_ = 0.0f;
    float xAmount_ = 0.0f;
    glm::vec3 dampVelocity_{0.0f};
    platform::LayerMask layerMask_{0};
    platform::LayerMask blockMask_{0};
    float currentMinX_ = 0.0f;
    float currentMaxX_ = 0.0f;
    float ySpeed_ = 0.0f;
    platform::Subscription onMove_;
};

}  // namespace game

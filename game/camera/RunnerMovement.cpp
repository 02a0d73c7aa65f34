/*
 * Turns sideways drags into a lateral target and advances the character towards it. Drag events
 * add up until UpdateLateralTarget folds them into the target, which Move then eases towards while
 * adding the forward motion. Bounds found by UpdateWallBounds take effect at the next
 * UpdateLateralTarget, and ApplyGravity corrects the height of whatever position it finds.
 */
#include "game/camera/RunnerMovement.h"

#include <algorithm>
#include <cmath>

#include "game/input/InputHandler.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
}  // namespace

void RunnerMovement::Describe(platform::TypeBuilder<RunnerMovement>& type) {
    type.Field("isActive", &RunnerMovement::isActive)
        .Field("sensitivity", &RunnerMovement::sensitivity, -1000.0f, 1000.0f)
        .Field("minXPosition", &RunnerMovement::minXPosition, -10000.0f, 10000.0f)
        .Field("maxXPosition", &RunnerMovement::maxXPosition, -10000.0f, 10000.0f)
        .Field("speed", &RunnerMovement::speed, 0.0f, 1000.0f)
        .Field("isGravityEnabled", &RunnerMovement::isGravityEnabled)
        .Field("gravity", &RunnerMovement::gravity, -1000.0f, 1000.0f)
        .Field("rayOffset", &RunnerMovement::rayOffset)
        .Field("heightOffset", &RunnerMovement::heightOffset, -10000.0f, 10000.0f)
        .Field("rayLength", &RunnerMovement::rayLength, 0.0f, 10000.0f)
        .Field("slowDown", &RunnerMovement::slowDown, 0.0f, 1000.0f)
        .Field("lateralWallDistance", &RunnerMovement::lateralWallDistance, 0.0f, 1000.0f)
        .Field("lookAtTarget", &RunnerMovement::lookAtTarget)
        .Operation("StartMoving", &RunnerMovement::StartMoving)
        .Operation("StopMoving", &RunnerMovement::StopMoving);
}

void RunnerMovement::OnFirstActive() {
    const int screenWidth = engine().screen().width;
    // On a screen 540 wide the factor is 2, so a 100 pixel drag at sensitivity 0.02 shifts the
    // target by 4 units, as the same share of a wider screen would.
    sceenCoef = screenWidth > 0 ? kReferenceWidth / static_cast<float>(screenWidth) : 1.0f;
    onMove_ = platform::Subscription(InputHandler::OnMove, [this](glm::vec2 move) { OnDrag(move.x); });
    const platform::LayerTable& layers = engine().content().layers();
    layerMask_ = platform::LayerMask{layers.Mask({"Ground", "Water"})};
    blockMask_ = platform::LayerMask{layers.Mask({"Block"})};
    // The bounds start at 0, so without this a target update before the first wall check would pin
    // the target to x = 0.
    currentMinX_ = minXPosition;
    currentMaxX_ = maxXPosition;
}

// The clamped value is what gets stored, so dragging past a bound builds up no excess and a drag
// back responds at once. If the bounds have crossed, the target is currentMinX_.
void RunnerMovement::UpdateLateralTarget() {
    // Bounds crossed by walls can meet; the target then stays between them as far as it can.
    xAmount_ = std::clamp(xAmount_ + xDragAmount_ * sensitivity * sceenCoef, currentMinX_,
                          std::max(currentMinX_, currentMaxX_));
    // Spent drag must be cleared, or the next call would apply it again.
    xDragAmount_ = 0.0f;
}

void RunnerMovement::UpdateWallBounds() {
    platform::SceneObject& self = object();
    platform::PhysicsWorld& physics = engine().physics();
    const glm::vec3 origin = self.position() + kUp;
    const glm::vec3 right = self.right();
    platform::RayHit hit;
    currentMaxX_ = physics.RayCast(origin, right, kWallRayLength, blockMask_, &hit)
                       ? hit.point.x - lateralWallDistance
                       : maxXPosition;
    currentMinX_ = physics.RayCast(origin, -right, kWallRayLength, blockMask_, &hit)
                       ? hit.point.x + lateralWallDistance
                       : minXPosition;
}

void RunnerMovement::Move(float dt) {
    platform::SceneObject& self = object();
    const glm::vec3 before = self.position();
    const glm::vec3 goal{xAmount_, before.y, before.z};
    // The goal differs from the position only in x, and dampVelocity_ carries the easing from one
    // call to the next.
    const glm::vec3 steered = platform::math::SmoothDamp(before, goal, dampVelocity_, kLateralSmoothTime, dt);
    if (lookAtTarget) {
        // Toward a point one unit ahead of the old position, at the lateral target.
        const glm::vec3 look{xAmount_ - steered.x, before.y - steered.y, before.z + 1.0f - steered.z};
        // Each call closes a fixed 5 percent of the remaining turn, whatever dt is.
        self.SetRotation(
            platform::math::Slerp(self.rotation(), platform::math::LookRotation(look, kUp), kTurnFraction));
    }
    // Forward travel is added after the smoothing, so the damping doesn't hold it back.
    self.SetPosition(steered + glm::vec3(0.0f, 0.0f, speed * slowDown * dt));
}

void RunnerMovement::ApplyGravity(float dt) {
    platform::SceneObject& self = object();
    glm::vec3 position = self.position();
    platform::RayHit hit;
    if (engine().physics().RayCast(position + rayOffset, kDown, rayLength, layerMask_, &hit)) {
        // Zero when the ray's end reaches heightOffset below the ground.
        const float error = (hit.point.y + rayLength - rayOffset.y - heightOffset) - position.y;
        // With the default offsets and ground at 0 the resting height is 0.5. From y = 0 the error
        // is 0.5, and a dt of 0.02 lifts by 0.1; within 0.1 it snaps.
        if (std::abs(error) < kSnapDistance)
            position.y += error;
        else
            position.y += std::max(error, -gravity) * dt * 10.0f;
        // Ground contact clears the fall speed, so the next drop starts from rest.
        ySpeed_ = 0.0f;
    } else {
        ySpeed_ -= gravity * dt;
        position.y += ySpeed_ * dt;
    }
    self.SetPosition(position);
}

}  // namespace game

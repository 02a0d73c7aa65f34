#pragma once
// How a worker walks: over the navigation mesh to the nearest paint bucket (or to the pipe's
// filling point) while it fetches paint, and to a wall, one close by or else a random free
// wall of the house, while it paints. It re-plans once a second; the tank's full and dry
// moments switch the mode at once. The agent only plans and steers: this component moves the
// worker by the agent's velocity.

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/LayerMask.h"
#include "platform/pool/SpawnHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/schedule/Routine.h"

namespace platform {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Painter;
class Wall;
class WallMaster;

class AIMovement : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AIMovement";
    static void Describe(platform::TypeBuilder<AIMovement>& type);

    // Seconds between re-plans (scaled time: slow motion slows them).
    static constexpr float kReplanSeconds = 1.0f;
    // Walls within this radius are preferred to a random one.
    static constexpr float kNearRadius = 3.0f;
    static constexpr float kSpeedDamping = 0.1f;

    platform::Handle<Wall> targetWall;
    platform::LayerMask wallMask;  // the layers searched for nearby walls
    bool fillMode = true;          // true: fetching paint; false: painting
    bool fillWithPipe = false;     // refills under the pipe instead of at buckets

    void WallCompleted();
    void PassFillMode();
    void PassPaintMode();
    // Chooses the nearest bucket when none is chosen; with no buckets and paint left, goes painting.
    void FindPaint();

    platform::SceneObject* targetBucket() const { return targetBucket_.get(); }
    const glm::vec3& pipePosition() const { return pipePosition_; }
    bool searchingActive() const { return searchingActive_; }

protected:
    void OnEnabled() override;
    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    platform::Routine SearchForTargetWall();
    void Move();
    void FindTargetWall();
    void GoTargetWall();
    bool SearchForNear();
    void GoToFill();

    platform::Handle<platform::NavAgent> nma_;
    platform::Handle<Painter> painter_;
    platform::Handle<WallMaster> wallMaster_;
    platform::Handle<platform::Animator> anim_;
    platform::SpawnHandle<platform::SceneObject> targetBucket_;  // a taken bucket reads as none
    std::vector<platform::SceneObject*> buckets_;                // storage of the bucket search
    glm::vec3 pipePosition_{0.0f};
    bool searchingActive_ = false;
    bool started_ = false;
    std::vector<platform::Collider*> overlaps_;
};

}  // namespace game

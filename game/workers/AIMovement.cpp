#include "game/workers/AIMovement.h"

#include <cstdio>

#include <glm/geometric.hpp>

#include "game/painting/Painter.h"
#include "game/painting/Wall.h"
#include "game/painting/WallMaster.h"
#include "game/services/MiscUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void AIMovement::Describe(platform::TypeBuilder<AIMovement>& type) {
    type.Field("targetWall", &AIMovement::targetWall)
        .Field("wallMask", &AIMovement::wallMask)
        .Field("fillMode", &AIMovement::fillMode)
        .Field("fillWithPipe", &AIMovement::fillWithPipe)
        .Operation("WallCompleted", &AIMovement::WallCompleted)
        .Operation("PassFillMode", &AIMovement::PassFillMode)
        .Operation("PassPaintMode", &AIMovement::PassPaintMode)
        .Operation("FindPaint", &AIMovement::FindPaint);
}

void AIMovement::OnFirstActive() {
    // An unhired worker is on its way out.
    if (object().IsBeingDestroyed())
        return;
    // The searches' lists get their room now, not at a worker's first search in play.
    overlaps_.reserve(platform::PhysicsWorld::kQueryRoom);
    buckets_.reserve(platform::World::kFoundRoom);
    nma_ = object().GetComponent<platform::NavAgent>();
    if (platform::NavAgent* agent = nma_.get())
        agent->updatePosition = false;  // the worker moves itself by the agent's velocity
    else
        platform::Log::Error("[workers] " + object().name() + " has no NavAgent: it cannot walk");
    painter_ = object().GetComponent<Painter>();
    wallMaster_ = WallMaster::instance;
    anim_ = object().GetComponentInChildren<platform::Animator>();
    if (fillWithPipe) {
        if (const platform::SceneObject* pipe = world().FindWithTag("PipePoint")) {
            pipePosition_ = pipe->position();
        } else {
            // Walking to the origin would strand the worker: it fetches paint from buckets.
            platform::Log::Error(
                "[workers] " + object().name() +
                " fills with the pipe but no object is tagged \"PipePoint\"; it uses buckets");
            fillWithPipe = false;
        }
    }
    searchingActive_ = true;
    fillMode = true;  // a new worker fetches paint first
    started_ = true;
    StartRoutine(SearchForTargetWall());
}

void AIMovement::OnEnabled() {
    // Routines stop when the object is switched off; switched on again, the worker plans again.
    if (started_ && searchingActive_)
        StartRoutine(SearchForTargetWall());
}

platform::Routine AIMovement::SearchForTargetWall() {
    while (searchingActive_) {
        if (fillMode) {
            FindPaint();
            GoToFill();
        } else if (Wall::IsGone(targetWall.get())) {
            FindTargetWall();
        }
        co_await platform::Seconds{kReplanSeconds};
    }
}

void AIMovement::OnPhysicsStep() {
    if (!started_ || object().IsBeingDestroyed())
        return;
    const platform::NavAgent* agent = nma_.get();
    if (platform::Animator* animator = anim_.get()) {
        const float speed = agent ? glm::length(agent->velocity()) : 0.0f;
        animator->SetFloat("speed", speed, kSpeedDamping, time().DeltaTime());
    }
    Move();
}

void AIMovement::Move() {
    const platform::NavAgent* agent = nma_.get();
    if (!agent)
        return;
    object().SetPosition(object().position() + agent->velocity() * time().DeltaTime());
    if (platform::Log::Enabled(platform::LogLevel::Debug)) {
        const glm::vec3 target = agent->steeringTarget();
        char line[160];
        std::snprintf(line, sizeof line, "[workers] %s heading for (%.2f, %.2f, %.2f)",
                      object().name().c_str(), static_cast<double>(target.x), static_cast<double>(target.y),
                      static_cast<double>(target.z));
        platform::Log::Debug(line);
    }
}

void AIMovement::WallCompleted() {
    targetWall = nullptr;
    FindTargetWall();
}

void AIMovement::PassFillMode() {
    if (fillMode)
        return;
    fillMode = true;
    FindPaint();
}

void AIMovement::PassPaintMode() {
    if (!fillMode)
        return;
    fillMode = false;
    FindTargetWall();
}

void AIMovement::FindTargetWall() {
    if (SearchForNear()) {
        platform::Log::Info("Find near wall");
    } else {
        WallMaster* master = wallMaster_.get();
        targetWall = master ? master->GetRandomWall() : nullptr;
        if (!targetWall)
            return;
    }
    GoTargetWall();
}

void AIMovement::GoTargetWall() {
    const Wall* wall = targetWall.get();
    platform::NavAgent* agent = nma_.get();
    if (!wall || !agent)
        return;
    // The foot of the wall: an upper storey's wall stands higher above the ground than a
    // destination may lie off the walkable mesh, and is painted from the ground below it.
    glm::vec3 foot = wall->object().position();
    foot.y = object().position().y;
    agent->SetDestination(foot);
}

bool AIMovement::SearchForNear() {
    engine().physics().OverlapSphere(object().position(), kNearRadius, wallMask, overlaps_);
    const Painter* own = painter_.get();
    // The first free wall in the query's order, not the nearest.
    for (platform::Collider* collider : overlaps_) {
        Wall* wall = collider->object().GetComponent<Wall>();
        if (Wall::IsGone(wall) || wall->completed)
            continue;
        if (wall->currenctPainter && wall->currenctPainter.get() != own)
            continue;
        targetWall = wall;
        return true;
    }
    return false;
}

void AIMovement::FindPaint() {
    const platform::SceneObject* chosen = targetBucket_.get();
    if (fillWithPipe || (chosen && !chosen->IsBeingDestroyed()))
        return;
    world().FindAllWithTag("Bucket", buckets_);
    const Painter* own = painter_.get();
    if (buckets_.empty() && own && own->remainigPaintInTank > 0.0f) {
        // Nothing to fetch: the worker goes painting with what it has.
        if (fillMode) {
            fillMode = false;
            FindTargetWall();
        }
        return;
    }
    targetBucket_ = MiscUtil::GetClosestSceneObject(buckets_, object().position());
}

void AIMovement::GoToFill() {
    platform::NavAgent* agent = nma_.get();
    if (!agent)
        return;
    if (fillWithPipe) {
        agent->SetDestination(pipePosition_);
        return;
    }
    if (const platform::SceneObject* bucket = targetBucket_.get(); bucket && !bucket->IsBeingDestroyed())
        agent->SetDestination(bucket->position());
}

}  // namespace game

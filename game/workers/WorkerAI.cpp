#include "game/workers/WorkerAI.h"

#include <string>

#include "game/flow/StoredInt.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/store/PersistentStore.h"

namespace game {

void WorkerAI::Describe(platform::TypeBuilder<WorkerAI>& type) {
    type.Inherit<Painter>().Field("workerLevels", &WorkerAI::workerLevels);
}

void WorkerAI::OnCreated() {
    aiMovement_ = object().GetComponent<AIMovement>();
}

void WorkerAI::OnFirstActive() {
    // A movement added after the worker was created (in code rather than content) is found now.
    if (!aiMovement_)
        aiMovement_ = object().GetComponent<AIMovement>();
    Painter::OnFirstActive();
}

void WorkerAI::OnPhysicsStep() {
    if (object().IsBeingDestroyed())
        return;
    // In both modes: a worker paints any unfinished wall it passes while it has paint.
    FindAndPaintWall();
}

void WorkerAI::CheckPainterStats() {
    level = ReadStoredInt(store(), painterID + "_level", kNotHired);
    if (level < 0) {
        world().Destroy(&object());
        return;
    }
    if (level >= static_cast<int>(workerLevels.size()) || !workerLevels[level]) {
        // The upgrade panels never store a level without a record: keep the content's values.
        platform::Log::Error("[workers] " + object().name() + ": stored level " + std::to_string(level) +
                             " has no record in workerLevels (" + std::to_string(workerLevels.size()) +
                             " records); keeping its own values");
        return;
    }
    const WorkerLevel& record = *workerLevels[level].get();
    movingSpeed = record.movingSpeed;
    maxPaintInTank = record.maxPaintInTank;
    paintAmountPerAction = record.paintAmountPerAction;
    // The level's speed is the worker's walking speed.
    if (platform::NavAgent* agent = object().GetComponent<platform::NavAgent>(); agent && movingSpeed > 0.0f)
        agent->speed = movingSpeed;
}

void WorkerAI::SavePainterStats() {
    store().SetInt(painterID + "_level", level);
}

void WorkerAI::AddPaint(float amount) {
    Painter::AddPaint(amount);
    if (maxPaintInTank <= remainigPaintInTank) {
        if (AIMovement* movement = aiMovement())
            movement->PassPaintMode();
    }
}

void WorkerAI::HasNoPaintLeft() {
    if (AIMovement* movement = aiMovement())
        movement->PassFillMode();
}

bool WorkerAI::HeedsEmptyTank() const {
    // Already fetching paint: being told again changes nothing.
    const AIMovement* movement = aiMovement();
    return movement && !movement->fillMode;
}

void WorkerAI::CompletedWall() {
    if (AIMovement* movement = aiMovement())
        movement->WallCompleted();
}

}  // namespace game

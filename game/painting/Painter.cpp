/*
 * Finds the nearest wall in reach that can be painted and pours paint from the tank into it.
 * FindWall gathers the walls around the painter and ChooseWall sets currentWall, which PaintWall
 * then works on. Changes to the tank's amount go through InTank and AdjustTankFill, which keep it
 * within capacity and pass the fill fraction to the visible tank. Subclasses react through the
 * virtual calls PaintWall makes on the way.
 */
#include "game/painting/Painter.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "game/painting/IKDirector.h"
#include "game/painting/PaintMaterialBank.h"
#include "game/painting/PaintTank.h"
#include "game/painting/Wall.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void Painter::Describe(platform::TypeBuilder<Painter>& type) {
    type.Field("painterID", &Painter::painterID)
        .Field("movingSpeed", &Painter::movingSpeed, 0.0f, 1000.0f)
        .Field("level", &Painter::level, 0, 1000)
        .Field("maxPaintInTank", &Painter::maxPaintInTank, 0.0f, 1000000.0f)
        .Field("remainigPaintInTank", &Painter::remainigPaintInTank, 0.0f, 1000000.0f)
        .Field("paintAmountPerAction", &Painter::paintAmountPerAction, 0.0f, 1000000.0f)
        .Field("checkRadius", &Painter::checkRadius, 0.0f, 1000.0f)
        .Field("paintableMask", &Painter::paintableMask)
        .Field("paintColor", &Painter::paintColor)
        .Operation("CheckPainterStats", &Painter::CheckPainterStats)
        .Operation("SavePainterStats", &Painter::SavePainterStats);
}

void Painter::OnFirstActive() {
    // The wall search's lists get their room now, not at the first search in play.
    overlaps_.reserve(platform::PhysicsWorld::kQueryRoom);
    inReach_.reserve(platform::PhysicsWorld::kQueryRoom);
    ikDirector_ = object().GetComponent<IKDirector>();
    CheckPainterStats();
    paintTank_ = object().GetComponentInChildren<PaintTank>();
}

bool Painter::PaintWallRequest(Wall* wall) {
    // Any holder makes this fail, this painter included, so asking twice for the same wall returns
    // false the second time.
    if (Wall::IsGone(wall) || wall->currenctPainter)
        return false;
    wall->currenctPainter = this;
    currentWall = wall;
    return true;
}

void Painter::FindWall() {
    engine().physics().OverlapSphere(object().position(), checkRadius, paintableMask, overlaps_);
    inReach_.clear();
    inReach_.reserve(overlaps_.capacity());  // as much room as the query's list: grown only with it
    for (platform::Collider* collider : overlaps_) {
        // Colliders without a Wall are skipped. A wall with several colliders may be listed more
        // than once, which does not change which one is nearest.
        if (Wall* wall = collider->object().GetComponent<Wall>())
            inReach_.push_back(wall);
    }
    ChooseWall(inReach_);
}

void Painter::ChooseWall(std::span<Wall* const> inReach) {
    const glm::vec3 here = object().position();
    Wall* best = nullptr;
    // Distances are compared squared, which saves the square root; 100000 is a reach of about 316
    // units.
    float bestDistance = kSearchLimitSquared;
    for (Wall* wall : inReach) {
        if (Wall::IsGone(wall) || wall->completed)
            continue;
        // A wall this painter already holds stays in the running.
        if (wall->currenctPainter && wall->currenctPainter.get() != this)
            continue;
        const glm::vec3 d = wall->object().position() - here;
        const float distance = glm::dot(d, d);
        // The strict comparison keeps the first of two equally near walls.
        if (distance < bestDistance) {
            best = wall;
            bestDistance = distance;
        }
    }
    // With no candidate this clears currentWall, so the painter stops pouring into a wall it has
    // left.
    currentWall = best;
}

void Painter::PaintWall() {
    Wall* wall = currentWall.get();
    if (Wall::IsGone(wall))
        return;
    if (remainigPaintInTank <= 0.0f) {
        HasNoPaintLeft();
        return;
    }
    // The rate is per second: 10 per action over a step of 0.02 s pours 0.2.
    const float amount = paintAmountPerAction * time().DeltaTime();
    // The wall takes the full step's paint even when the tank holds less.
    const float completeAmount = wall->Paint(amount);
    // A virtual call, so a subclass's AddPaint also sees each step's withdrawal as a negative
    // amount.
    AddPaint(-amount);
    // Reports an emptied tank in the step that drains it, not one step later.
    if (remainigPaintInTank <= 0.0f)
        HasNoPaintLeft();
    // Read after wall->Paint, which brings the percentage up to date.
    if (wall->completedPercentage >= 100.0f)
        CompletedWall();
    if (IKDirector* arm = ikDirector_.get())
        arm->SetTargets(wall->object().position(), completeAmount);
    // Reached only when paint was poured; the early returns above skip it.
    OnPaint();
}

namespace {
// maxPaintInTank is positive in all content; a bad value must not break the clamp.
float InTank(float amount, float capacity) {
    // A capacity of -5 gives 0 here, where std::clamp would be undefined with its upper bound
    // below the lower.
    return std::max(0.0f, std::min(amount, capacity));
}
}  // namespace

void Painter::AddPaint(float amount) {
    remainigPaintInTank = InTank(remainigPaintInTank + amount, maxPaintInTank);
    AdjustTankFill();
}

void Painter::AddPaintByRatio(float amount) {
    // With a tank of 10, a ratio of 0.5 adds 10 * 0.5 * 0.36 = 1.8.
    AddPaint(maxPaintInTank * amount * kRatioShare);
}

void Painter::SetPaintAmount(float value) {
    remainigPaintInTank = InTank(value, maxPaintInTank);
    AdjustTankFill();
}

void Painter::AdjustTankFill() {
    // 4 of 10 gives a target of 0.4; a tank without capacity shows as empty instead of dividing by
    // zero.
    if (PaintTank* tank = paintTank_.get())
        tank->targetAmount = maxPaintInTank > 0.0f ? remainigPaintInTank / maxPaintInTank : 0.0f;
}

void Painter::SetColor(PaintColor color) {
    // Without a bank, paintColor keeps its old value too.
    if (!PaintMaterialBank::instance)
        return;
    paintColor = color;
    // The bank colours painters while the scene is still being created, so the tank below may
    // not be switched on yet.
    paintTank_ = object().GetComponentInChildren<PaintTank>(true);
    if (PaintTank* tank = paintTank_.get())
        tank->SetTankColor(color);
    // Looked up again because this can run before OnFirstActive has set the handle.
    ikDirector_ = object().GetComponent<IKDirector>();
    if (IKDirector* arm = ikDirector_.get())
        arm->SetParticleColor(color);
}

}  // namespace game

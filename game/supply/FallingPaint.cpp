/*
 * Grows a column of paint from its spout and stops it where the pour lands. InitAndClose has to
 * run first, as it stores the full length, the spout position and the drop that later steps
 * measure against. OnPhysicsStep then lengthens the column, lets the subclass set the current drop
 * in CheckObjects and clamps the length to it.
 */
#include "game/supply/FallingPaint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeInfo.h"

namespace game {

namespace {
// A spout standing on what it pours onto would divide by a zero drop.
constexpr float kShortestDrop = 1e-3f;
}  // namespace

void FallingPaint::Describe(platform::TypeBuilder<FallingPaint>& type) {
    type.Field("closedScaleY", &FallingPaint::closedScaleY, 0.0f, 1000.0f)
        .Field("flowInBegin", &FallingPaint::flowInBegin)
        .Field("flowSpeed", &FallingPaint::flowSpeed, 0.0f, 10000.0f)
        .Field("fillMask", &FallingPaint::fillMask)
        .Field("fillSpeed", &FallingPaint::fillSpeed, 0.0f, 1000000.0f)
        .Field("hitParticle", &FallingPaint::hitParticle);
}

void FallingPaint::InitAndClose(platform::LayerMask groundMask) {
    platform::SceneObject& column = object();
    glm::vec3 scale = column.localScale();
    // Read before the column is closed, since the full length is kept nowhere else.
    scaleY0_ = scale.y;
    scaleY_ = closedScaleY;
    scale.y = scaleY_;
    column.SetLocalScale(scale);

    const glm::vec3 spout = column.position();
    const glm::vec3 along = column.up();
    platform::RayHit hit;
    if (engine().physics().RayCast(spout, along * kReach, kReach, groundMask, &hit)) {
        beginYDif = std::abs(hit.point.y - spout.y);
        groundPos_ = hit.point;
    } else {
        // Without ground in reach the pour lands where the ray ends.
        platform::Log::Warning("[supply] \"" + column.name() +
                               "\" finds no ground within 5 units of its spout");
        groundPos_ = spout + along * kReach;
        beginYDif = std::abs(groundPos_.y - spout.y);
    }
    beginYDif = std::max(beginYDif, kShortestDrop);
    YDif = beginYDif;
    startPos = spout;
}

void FallingPaint::OnPhysicsStep() {
    scaleY_ += flowSpeed * time().DeltaTime();
    CheckObjects();
    // Must follow CheckObjects, which sets YDif; clamped earlier, the column would end at the
    // previous step's landing point.
    scaleY_ = std::clamp(scaleY_, 0.0f, GetCurrentMaxScale());
    glm::vec3 scale = object().localScale();
    scale.y = scaleY_;
    object().SetLocalScale(scale);
}

float FallingPaint::GetCurrentMaxScale() const {
    // Landing on the ground gives exactly the full length.
    return scaleY0_ * (YDif / beginYDif);
}

bool FallingPaint::CastPour(platform::RayHit& hit) const {
    const platform::SceneObject& column = object();
    return engine().physics().RayCast(column.position(), column.up() * kReach, kReach, fillMask, &hit);
}

float FallingPaint::DropTo(float y) const {
    return std::abs(y - object().position().y);
}

void FallingPaint::LandOnGround() {
    YDif = beginYDif;
}

void FallingPaint::MoveParticle(float hitY) {
    platform::SceneObject* splash = hitParticle.get();
    if (!splash)
        return;
    // A hit halfway down gives 0.5 and puts the splash midway between spout and ground point, so
    // it also stays on the line of a tilted pour.
    const float t = std::clamp(DropTo(hitY) / beginYDif, 0.0f, 1.0f);
    splash->SetPosition(startPos + (groundPos_ - startPos) * t);
}

void FallingPaint::ParticleSwitch(bool tankBelow) {
    // With nothing below, the splash stays hidden until the column has reached its full length.
    ShowSplash(tankBelow || IsFullyOpen());
}

void FallingPaint::ShowSplash(bool on) {
    if (platform::SceneObject* splash = hitParticle.get())
        splash->SetActive(on);
}

}  // namespace game

/*
 * Runs a pour without buckets: each physics step it looks below the spout, tells the base class
 * where the column ends and feeds a painter found there.
 */
#include "game/supply/DroppingLiquid.h"

#include "game/painting/Painter.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void DroppingLiquid::Describe(platform::TypeBuilder<DroppingLiquid>& type) {
    type.Inherit<FallingPaint>();
}

void DroppingLiquid::OnFirstActive() {
    InitAndClose(platform::LayerMask{});
}

void DroppingLiquid::CheckObjects() {
    platform::RayHit hit;
    if (!CastPour(hit)) {
        LandOnGround();
        MoveParticle(groundPos().y);
        ParticleSwitch(false);
        return;
    }
    LandOn(hit.point.y);
    if (Painter* painter = hit.object->GetComponentInParent<Painter>()) {
        // With fillSpeed 2, a step of 0.02 seconds adds 0.04.
        painter->AddPaint(fillSpeed * time().DeltaTime());
        MoveParticle(hit.point.y);
        ShowSplash(true);
    }
}

}  // namespace game

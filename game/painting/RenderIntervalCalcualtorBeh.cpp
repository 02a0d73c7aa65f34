/*
 * Rewrites a material's clip band from the object's local z, once when first active and then every
 * physics step, so the band stays put while the object slides. Without a material it logs an error
 * and SetBand does nothing.
 */
#include "game/painting/RenderIntervalCalcualtorBeh.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void RenderIntervalCalcualtorBeh::Describe(platform::TypeBuilder<RenderIntervalCalcualtorBeh>& type) {
    type.Field("maxY", &RenderIntervalCalcualtorBeh::maxY, -10000.0f, 10000.0f)
        .Field("minY", &RenderIntervalCalcualtorBeh::minY, -10000.0f, 10000.0f)
        .Field("dampCo", &RenderIntervalCalcualtorBeh::dampCo, 0.0f, 1000.0f);
}

void RenderIntervalCalcualtorBeh::OnFirstActive() {
    rend = object().GetComponent<platform::Renderer>();
    const platform::Material* current = rend ? rend->sharedMaterial() : nullptr;
    if (!current) {
        platform::Log::Error("[painting] \"" + object().name() +
                             "\" keeps a paint band but has no renderer with a material");
        return;
    }
    // Works on a copy so that other objects sharing the material keep their own band.
    limiterMaterial_ = current->Copy();
    rend->SetMaterial(limiterMaterial_);
    SetBand();
}

void RenderIntervalCalcualtorBeh::OnPhysicsStep() {
    SetBand();
}

void RenderIntervalCalcualtorBeh::SetBand() {
    if (!limiterMaterial_)
        return;
    const float z = object().localPosition().z;
    // With limits of -5 and 5, dampCo 1 and z at 2, the band becomes -7 to 3, cancelling the
    // slide.
    minRenderY = dampCo * (minY - z);
    maxRenderY = dampCo * (maxY - z);
    limiterMaterial_->SetFloat("_MinY", minRenderY);
    limiterMaterial_->SetFloat("_MaxY", maxRenderY);
}

}  // namespace game

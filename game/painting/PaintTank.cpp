/*
 * Shows a paint level through the tank material's fill parameter. Others set targetAmount; each
 * physics step eases currentAmount_ towards it and writes the result to the renderer's material.
 */
#include "game/painting/PaintTank.h"

#include <algorithm>

#include "game/painting/PaintMaterialBank.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

namespace {
constexpr std::string_view kFillAmount = "_FillAmount";
}

void PaintTank::Describe(platform::TypeBuilder<PaintTank>& type) {
    type.Field("maxFill", &PaintTank::maxFill, -100.0f, 100.0f)
        .Field("minFill", &PaintTank::minFill, -100.0f, 100.0f)
        .Field("targetAmount", &PaintTank::targetAmount, -100.0f, 100.0f)
        .Field("paintColor", &PaintTank::paintColor);
}

void PaintTank::OnCreated() {
    rend = object().GetComponent<platform::Renderer>();
}

void PaintTank::OnPhysicsStep() {
    // Each step closes the same share of the remaining gap, so the level moves fast at first and
    // settles gently.
    currentAmount_ += (targetAmount - currentAmount_) * kEasing;
    ShowCurrentAmount();
}

float PaintTank::FillValue(float amount) const {
    // With minFill 0.2 and maxFill 0.8, an amount of 0.25 gives 0.35; amounts outside 0 to 1 stop
    // at the ends.
    return minFill + (maxFill - minFill) * std::clamp(amount, 0.0f, 1.0f);
}

void PaintTank::ShowCurrentAmount() {
    if (!rend)
        return;
    // The tank's own copy: every painter's tank shows its own level.
    if (platform::Material* material = rend->material())
        material->SetFloat(kFillAmount, FillValue(currentAmount_));
}

void PaintTank::ChangeWobbleMaterial(platform::MaterialPtr material) {
    // Lets a colour change work even before OnCreated has found the renderer.
    if (!rend)
        rend = object().GetComponent<platform::Renderer>();
    if (!rend)
        return;
    rend->SetSharedMaterial(std::move(material));
    // The new material does not carry this tank's level, so it is written at once instead of at
    // the next physics step.
    ShowCurrentAmount();
}

void PaintTank::SetTankColor(PaintColor color) {
    const PaintMaterialBank* bank = PaintMaterialBank::instance.get();
    if (!bank)
        return;
    paintColor = color;
    rend = object().GetComponent<platform::Renderer>();
    ChangeWobbleMaterial(bank->GetWobbleMaterial(color));
}

}  // namespace game

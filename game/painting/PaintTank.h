#pragma once
// The paint tank on a painter's back: its renderer's first material shows the fill level
// through "_FillAmount", eased towards the painter's amount every physics step.

#include <string_view>

#include "game/painting/PaintColor.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class PaintTank : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PaintTank";
    static void Describe(platform::TypeBuilder<PaintTank>& type);

    // Share of the remaining gap closed per physics step (not scaled by time).
    static constexpr float kEasing = 0.3f;

    float maxFill = -0.4f;  // "_FillAmount" of a full tank
    float minFill = 1.2f;   // "_FillAmount" of an empty tank
    float targetAmount = 0.0f;
    PaintColor paintColor = PaintColor::RED;

    void SetFillAmount(float amount) { targetAmount = amount; }
    // The renderer's first material becomes `material`, showing the current level at once.
    void ChangeWobbleMaterial(platform::MaterialPtr material);
    // Takes the bank's tank material of the colour; does nothing without a bank.
    void SetTankColor(PaintColor color);

    float currentAmount() const { return currentAmount_; }
    // The shader value for a fill fraction (clamped to 0..1).
    float FillValue(float amount) const;

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    void ShowCurrentAmount();

    platform::Handle<platform::Renderer> rend;
    float currentAmount_ = 0.0f;
};

}  // namespace game

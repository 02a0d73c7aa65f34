// The paint tank's display: easing towards the painter's amount, the clamped shader value, and
// the tank material taken from the bank.

#include <gtest/gtest.h>

#include "game/painting/PaintMaterialBank.h"
#include "game/painting/PaintTank.h"
#include "platform/render/Renderer.h"
#include "tests/painting/PaintingTestSupport.h"

using game::PaintColor;
using game::PaintTank;
using painting_test::kStep;
using painting_test::MakeMaterial;
using testing_support::TestEngine;

namespace {

// Pointers into the engine's world, valid as long as the TestEngine passed to MakeTank lives.
struct Tank {
    PaintTank* tank;
    platform::MeshRenderer* renderer;
};

// The renderer and its material come before the PaintTank, so the tank finds both in place when it
// is added.
Tank MakeTank(TestEngine& t, const platform::MaterialPtr& material) {
    platform::SceneObject& object = t.world().CreateObject("Tank");
    auto* renderer = object.AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterials({material});
    return {object.AddComponent<PaintTank>(), renderer};
}

// Reads the value from the material the renderer shows now, which may be the tank's own copy. The
// scale runs downwards: 1.2 is empty and -0.4 is full.
float FillShown(const Tank& tank) {
    return tank.renderer->sharedMaterial()->GetFloat("_FillAmount");
}

// The amount moves by 0.3 of the gap per step: 0 to 0.3, then 0.3 + 0.7 * 0.3 = 0.51. At 0.3 the
// shader value is 1.2 - 0.48 = 0.72.
TEST(PaintTank, EasesAThirdOfTheGapPerPhysicsStepTowardsItsTarget) {
    TestEngine t;
    Tank tank = MakeTank(t, MakeMaterial("Liquid"));
    tank.tank->SetFillAmount(1.0f);
    t.Frame(kStep);
    EXPECT_NEAR(tank.tank->currentAmount(), 0.3f, 1e-6f);
    EXPECT_NEAR(FillShown(tank), 1.2f - 1.6f * 0.3f, 1e-5f);
    t.Frame(kStep);
    EXPECT_NEAR(tank.tank->currentAmount(), 0.51f, 1e-6f);
    // Frames without a physics step do not ease.
    t.Frame(0.005f);
    EXPECT_NEAR(tank.tank->currentAmount(), 0.51f, 1e-6f);
}

// Ten steps towards 2 bring the amount to about 1.94, which unclamped would show as -1.91 instead
// of -0.4. Twenty steps towards -1 then end near -1, and the shown value must stop at 1.2.
TEST(PaintTank, ATargetBeyondFullOvershootsTheAmountButNotTheShaderValue) {
    TestEngine t;
    Tank tank = MakeTank(t, MakeMaterial("Liquid"));
    tank.tank->SetFillAmount(2.0f);
    for (int i = 0; i < 10; ++i)
        t.Frame(kStep);
    EXPECT_GT(tank.tank->currentAmount(), 1.0f);
    EXPECT_FLOAT_EQ(FillShown(tank), -0.4f);
    tank.tank->SetFillAmount(-1.0f);
    for (int i = 0; i < 20; ++i)
        t.Frame(kStep);
    EXPECT_FLOAT_EQ(FillShown(tank), 1.2f);
}

// After 40 steps the full tank's gap is below 1e-6, well within the tolerance. The shared material
// must keep its 1.2, or filling one tank would change the other.
TEST(PaintTank, TanksSharingOneMaterialEachShowTheirOwnLevel) {
    TestEngine t;
    const platform::MaterialPtr shared = MakeMaterial("Liquid", {{"_FillAmount", 1.2f}});
    Tank full = MakeTank(t, shared);
    Tank empty = MakeTank(t, shared);
    full.tank->SetFillAmount(1.0f);
    for (int i = 0; i < 40; ++i)
        t.Frame(kStep);
    EXPECT_NEAR(FillShown(full), -0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(FillShown(empty), 1.2f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_FillAmount"), 1.2f);
}

TEST(PaintTank, TakesTheBankMaterialOfItsColourAndShowsItsLevelAtOnce) {
    TestEngine t;
    Tank tank = MakeTank(t, MakeMaterial("Liquid"));
    tank.tank->SetFillAmount(1.0f);
    t.Frame(kStep);

    // Without a bank nothing happens.
    tank.tank->SetTankColor(PaintColor::BLUE);
    EXPECT_EQ(tank.tank->paintColor, PaintColor::RED);

    painting_test::Palettes palettes;
    auto* bank = t.world().CreateObject("Bank").AddComponent<game::PaintMaterialBank>();
    bank->palettes = palettes.Refs();
    // No frame runs after the bank is made, so the test points the instance at it directly.
    game::PaintMaterialBank::instance = bank;
    tank.tank->SetTankColor(PaintColor::BLUE);
    EXPECT_EQ(tank.tank->paintColor, PaintColor::BLUE);
    const platform::Material* shown = tank.renderer->sharedMaterial();
    const platform::MaterialPtr& blue = palettes.palettes[3]->wobbleMaterial;
    EXPECT_NE(shown, blue.get()) << "the tank shows its level on its own copy";
    EXPECT_EQ(shown->shader, "Liquid");
    // No step runs after the colour change, so the new material must already carry the amount of
    // 0.3. The palette's material keeps its own 1.2.
    EXPECT_NEAR(shown->GetFloat("_FillAmount"), tank.tank->FillValue(0.3f), 1e-5f);
    EXPECT_FLOAT_EQ(blue->GetFloat("_FillAmount"), 1.2f);
}

}  // namespace

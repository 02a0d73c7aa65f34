// The game's painting assets: a palette for every colour with all of its materials, and the
// player's level records.

#include <string>

#include <gtest/gtest.h>

#include "game/painting/HouseOwner.h"
#include "game/painting/IKDirector.h"
#include "game/painting/PaintColor.h"
#include "game/painting/PaintMaterialBank.h"
#include "game/painting/PaintPalette.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/Player.h"
#include "game/painting/PlayerLevel.h"
#include "game/painting/WallMaster.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Loads the game's own assets into a test engine and checks that they fit the code that uses them:
// names, shaders, value ranges and the references inside templates. Each test starts its engine
// with the options returned here and fetches assets by path through Load or Template. The data
// tests look at the records as loaded, while the template tests instantiate an object, run a frame
// so that its behaviours start, and then inspect it. Whatever the object reads at its start, such
// as the stored level, has to be in place before that.
testing_support::TestEngineOptions Game() {
    return testing_support::GameContentOptions();
}

template <class T>
const T* Load(TestEngine& t, const std::string& name) {
    return testing_support::LoadAsset<T>(t, name);
}

TEST(PaintingContent, EveryColourHasAPaletteWithTheShadersItsUsersExpect) {
    TestEngine t(Game());
    // The asset is found by the enumerator's name, as in palettes/GREEN, so a colour added to the
    // enum fails here until it has a palette. The PaintColor{} argument only selects the overload
    // of EnumNames.
    for (const auto& [name, colour] : EnumNames(game::PaintColor{})) {
        const game::PaintPalette* palette = Load<game::PaintPalette>(t, "palettes/" + std::string(name));
        ASSERT_NE(palette, nullptr) << name;
        // Fatal, because the checks below read through these references.
        ASSERT_TRUE(palette->bucketMaterial && palette->flowingMaterial && palette->wobbleMaterial &&
                    palette->paintedWallMaterial && palette->markerMaterial)
            << name;
        EXPECT_EQ(palette->wobbleMaterial->shader, "Liquid") << name;
        EXPECT_TRUE(palette->wobbleMaterial->HasFloat("_FillAmount")) << name;
        EXPECT_EQ(palette->paintedWallMaterial->shader, "WallPaint") << name;
        // The wall fills from _MinY towards _MaxY, so equal or swapped bounds would leave it no
        // room to fill.
        EXPECT_LT(palette->paintedWallMaterial->GetFloat("_MinY"),
                  palette->paintedWallMaterial->GetFloat("_MaxY"))
            << name;
        EXPECT_EQ(palette->particleColor, palette->paintedWallMaterial->color) << name;
    }
}

TEST(PaintingContent, PlayerLevelsGrowAndCostMoreEachLevel) {
    TestEngine t(Game());
    const game::PlayerLevel* previous = nullptr;
    for (int index = 1; index <= 5; ++index) {
        const auto* level = Load<game::PlayerLevel>(t, "levels/player/Level" + std::to_string(index));
        ASSERT_NE(level, nullptr) << index;
        EXPECT_EQ(level->level, index);
        EXPECT_GT(level->maxPaintInTank, 0.0f);
        // The first record has nothing to be compared with; from the second on, tank, rate, speed
        // and price must each rise strictly.
        if (previous) {
            EXPECT_GT(level->maxPaintInTank, previous->maxPaintInTank);
            EXPECT_GT(level->paintAmountPerAction, previous->paintAmountPerAction);
            EXPECT_GT(level->movingSpeed, previous->movingSpeed);
            EXPECT_GT(level->price, previous->price);
        }
        previous = level;
    }
}

platform::TemplateRef Template(TestEngine& t, const std::string& name) {
    return testing_support::LoadTemplate(t, name);
}

TEST(PaintingContent, TheWallTemplateTakesTheHousesColourAndFillsUpwards) {
    TestEngine t(Game());
    // The wall's materials come from the bank's green palette, so bank and house are set up before
    // the wall is instantiated under the house.
    auto* bank = t.world().CreateObject("Bank").AddComponent<game::PaintMaterialBank>();
    for (const auto& [name, colour] : EnumNames(game::PaintColor{}))
        bank->palettes.emplace_back(Load<game::PaintPalette>(t, "palettes/" + std::string(name)));
    platform::SceneObject& house = t.world().CreateObject("House");
    auto* master = house.AddComponent<game::WallMaster>();
    master->setMaterialOnAdd = true;
    master->paintColor = game::PaintColor::GREEN;

    const platform::TemplateRef wallTemplate = Template(t, "Wall");
    ASSERT_TRUE(wallTemplate);
    platform::SceneObject* wallObject = t.world().Instantiate(wallTemplate, &house);
    auto* part = wallObject->GetComponent<game::PaintablePart>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(wallObject->layer(), t->content().layers().IndexOf("Paintable"));
    EXPECT_NE(wallObject->GetComponent<platform::BoxCollider>(), nullptr);
    ASSERT_TRUE(part->paintCursor && part->marker);
    // The link to the master already exists before the first frame; the materials are looked at
    // only after it.
    EXPECT_EQ(part->wallMaster.get(), master);
    t.Frame();

    const game::PaintPalette* green = Load<game::PaintPalette>(t, "palettes/GREEN");
    EXPECT_EQ(part->marker->GetComponent<platform::Renderer>()->sharedMaterial(),
              green->markerMaterial.get());
    ASSERT_NE(part->limiterMaterial(), nullptr);
    // The part draws with its own copy of the material, so the colour is compared and not the
    // pointer.
    EXPECT_EQ(part->limiterMaterial()->color, green->paintedWallMaterial->color);
    const float bottom = part->minZ();
    const float top = part->maxZ();
    EXPECT_LT(bottom, top);
    // Half of neededPaint beyond the threshold puts the edge midway. With a threshold of 10 and
    // 100 needed, for example, that is 60 paint, and (60 - 10) / 100 = 0.5.
    part->Paint(part->treshold + part->neededPaint / 2.0f);
    EXPECT_FLOAT_EQ(part->limiterMaterial()->GetFloat("_MaxY"), (bottom + top) / 2.0f);
    // This is more than the half still missing, and the surplus is clamped. As it is the master's
    // only wall, the master is completed with it.
    part->Paint(part->neededPaint);
    EXPECT_TRUE(part->completed);
    EXPECT_TRUE(master->completed());
}

TEST(PaintingContent, ThePlayerPainterTemplateComesReadyToSteerAndPaint) {
    TestEngine t(Game());
    // The stored level counts from zero, so 1 selects the second record, Level2, and the label
    // reads "Lvl 2".
    t->store().SetInt("Player_level", 1);
    const platform::TemplateRef playerTemplate = Template(t, "PlayerPainter");
    ASSERT_TRUE(playerTemplate);
    platform::SceneObject* object = t.world().Instantiate(playerTemplate);
    auto* player = object->GetComponent<game::Player>();
    ASSERT_NE(player, nullptr);
    t.Frame();
    EXPECT_TRUE(object->CompareTag("Player"));
    ASSERT_TRUE(player->physicsBody && player->anim && player->playerLevelCanvas);
    // Steering sets the facing, so physics must not turn the body on any axis.
    EXPECT_TRUE(player->physicsBody->freezeRotationX && player->physicsBody->freezeRotationY &&
                player->physicsBody->freezeRotationZ);
    EXPECT_EQ(player->painterID, "Player");
    EXPECT_TRUE(player->paintableMask.Contains(t->content().layers().IndexOf("Paintable")));
    // Finished walls move to layer 0; a mask with that layer would bring them back into the
    // search.
    EXPECT_FALSE(player->paintableMask.Contains(0));
    const game::PlayerLevel* second = Load<game::PlayerLevel>(t, "levels/player/Level2");
    EXPECT_FLOAT_EQ(player->maxPaintInTank, second->maxPaintInTank);
    EXPECT_FLOAT_EQ(player->movingSpeed, second->movingSpeed);
    ASSERT_NE(player->paintTank(), nullptr);
    EXPECT_EQ(player->paintTank()->object().GetComponent<platform::Renderer>()->sharedMaterial()->shader,
              "Liquid");
    ASSERT_TRUE(player->playerLevelCanvas->levelText);
    EXPECT_EQ(player->playerLevelCanvas->levelText->text, "Lvl 2");
    EXPECT_EQ(player->playerLevelCanvas->object().parent(), nullptr) << "the label travels on its own";
    // The painting arm, its solvers and the spray in the hand.
    const game::IKDirector* arm = player->ikDirector();
    ASSERT_NE(arm, nullptr);
    ASSERT_TRUE(arm->armSolver() && arm->lookSolver() && arm->squirtParticle && arm->handTarget);
    // The spray is a child of the arm solver's hand, so it goes where that hand goes.
    EXPECT_EQ(arm->squirtParticle->object().parent(), arm->armSolver()->hand.get());
    EXPECT_FLOAT_EQ(arm->squirtParticle->rateOverTime, 0.0f) << "no spray before the first paint step";
}

TEST(PaintingContent, TheHouseOwnerTemplateLoads) {
    TestEngine t(Game());
    const platform::TemplateRef ownerTemplate = Template(t, "HouseOwner");
    ASSERT_TRUE(ownerTemplate);
    platform::SceneObject* object = t.world().Instantiate(ownerTemplate);
    auto* owner = object->GetComponent<game::HouseOwner>();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->reward, 100);
    t.Frame();
    ASSERT_NE(object->GetComponent<platform::NavAgent>(), nullptr);
    EXPECT_FALSE(object->GetComponent<platform::NavAgent>()->updatePosition);
}

}  // namespace

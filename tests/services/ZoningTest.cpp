// Zoning palettes: the alternating choice kept in "LastZone", the ground repainted, zonable
// objects that wait for the manager, the level-based variant, and the look-ups through the
// convenience entry points.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/Essentials.h"
#include "game/services/Palette.h"
#include "game/services/SimpleZoningManager.h"
#include "game/services/ZonableObject.h"
#include "game/services/ZoningManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

using game::Palette;
using game::ZoningManager;
using platform::AssetRef;
using platform::MaterialPtr;
using platform::SceneObject;
using testing_support::TestEngine;

namespace {

// Checks how grounds and props get their materials. A zoning manager chooses a palette by the
// index stored under "LastZone", stores the new index, paints objects tagged "Ground" with the
// palette's first material and marks itself ready; zonable objects wait for that mark. Load
// repeats this set-up, filling the manager in while its object is inactive because the choice is
// made on activation. The look-ups in Essentials go through the registered manager and give null
// or nothing without one. Further tests cover gradients, the level-based manager and country
// flags.
MaterialPtr MakeMaterial() {
    return std::make_shared<platform::Material>();
}

class ZoningTest : public ::testing::Test {
protected:
    ZoningTest() {
        // Each palette can be told apart: its materials are separate objects, its colour has a red
        // of 0, 0.1 or 0.2, and its gradient ends at its own index.
        for (int i = 0; i < 3; ++i) {
            palettes[i].materials = {MakeMaterial(), MakeMaterial()};
            palettes[i].colors = {glm::vec4(0.1f * static_cast<float>(i), 0, 0, 1)};
            palettes[i].gradients = {game::ColorGradient{glm::vec4(0), glm::vec4(static_cast<float>(i))}};
        }
        SceneObject& groundObject = t.world().CreateObject("Ground");
        groundObject.SetTag("Ground");
        ground = groundObject.AddComponent<platform::MeshRenderer>();
        ground->SetSharedMaterial(ownGround);
    }

    // A manager over the first `count` palettes, as a scene load makes it.
    ZoningManager& Load(int count, bool autoZone = true) {
        // The old manager has to be gone, with a frame run, before the next one is made, because
        // the first living manager keeps the registered slot.
        if (manager)
            t.world().Destroy(&manager->object());
        t.Frame();
        SceneObject& object = t.world().CreateObject("Zoning");
        // Inactive while the fields are filled in. Activation below triggers the choice, so
        // palettes assigned after it would come too late.
        object.SetActive(false);
        manager = object.AddComponent<ZoningManager>();
        for (int i = 0; i < count; ++i)
            manager->palettes.emplace_back(&palettes[i]);
        manager->autoZone = autoZone;
        // Stands for the palette set in the content, so that a test without autoZone can see it
        // left in place.
        manager->activePalette = AssetRef<Palette>(&palettes[2]);
        object.SetActive(true);
        return *manager;
    }
    // Compares addresses, since the manager refers to the fixture's own palettes. The result is -1
    // when the active palette is none of them.
    int Chosen() const {
        for (int i = 0; i < 3; ++i) {
            if (manager->activePalette.get() == &palettes[i])
                return i;
        }
        return -1;
    }

    TestEngine t;
    Palette palettes[3];
    // Kept so that a test can tell an untouched ground from a repainted one by comparing pointers.
    MaterialPtr ownGround = MakeMaterial();
    platform::MeshRenderer* ground = nullptr;
    ZoningManager* manager = nullptr;
};

struct ChoiceCase {
    const char* name;
    int palettes;
    int lastZone;
    // The indexes the choice may land on; more than one where it is random.
    std::vector<int> allowed;
};

class ZoningChoice : public ZoningTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ZoningChoice, ThePaletteFollowsTheLastChoiceAndIsStored) {
    const ChoiceCase& c = GetParam();
    // Several seeds give a random choice repeated chances to fall outside the allowed set.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        platform::Random::Seed(seed);
        // Written again in each round, because Load replaces the stored index with its own choice.
        t->store().SetInt("LastZone", c.lastZone);
        Load(c.palettes);
        const int chosen = Chosen();
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), chosen), c.allowed.end())
            << "chose " << chosen;
        EXPECT_EQ(t->store().GetInt("LastZone", -1), chosen);
        EXPECT_EQ(ground->sharedMaterial(), palettes[chosen].materials.front().get());
        EXPECT_TRUE(manager->isReady);
    }
}

// With one palette the choice is 0 whatever was stored. Otherwise a stored 0 leads to one of the
// others and any other stored index leads back to 0: with three palettes, 0 gives 1 or 2, and 2
// gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, ZoningChoice,
                         ::testing::Values(ChoiceCase{"OnePalette", 1, 0, {0}},
                                           ChoiceCase{"OnePaletteAfterAnOther", 1, 1, {0}},
                                           ChoiceCase{"TwoAfterTheFirst", 2, 0, {1}},
                                           ChoiceCase{"TwoAfterTheSecond", 2, 1, {0}},
                                           ChoiceCase{"ThreeAfterTheFirst", 3, 0, {1, 2}},
                                           ChoiceCase{"ThreeAfterTheThird", 3, 2, {0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ZoningTest, SuccessiveLoadsAlternateAndEveryOtherPaletteComesUp) {
    std::vector<int> seen;
    // Nothing is stored at first, and load 0 picks a palette other than 0. From then on the odd
    // loads return to 0, which leaves twenty even loads for both 1 and 2 to come up.
    for (int load = 0; load < 40; ++load) {
        Load(3);
        seen.push_back(Chosen());
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i] == 0, i % 2 == 1) << "load " << i;
    EXPECT_NE(std::find(seen.begin(), seen.end(), 1), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 2), seen.end());
}

TEST_F(ZoningTest, WithoutAutoZoneTheContentsPaletteIsKeptAndNothingIsStoredOrRepainted) {
    Load(3, /*autoZone=*/false);
    EXPECT_EQ(Chosen(), 2);
    // The default of -7 comes back only if the key was never written.
    EXPECT_EQ(t->store().GetInt("LastZone", -7), -7);
    EXPECT_EQ(ground->sharedMaterial(), ownGround.get());
    EXPECT_TRUE(manager->isReady);
}

TEST_F(ZoningTest, AGroundMadeAfterTheManagerIsRepaintedOnceTheSceneHasLoaded) {
    t->store().SetInt("LastZone", 1);
    // Hides the fixture's ground, so no tagged object exists while the manager sets itself up.
    ground->object().SetTag("Untagged");
    // Two palettes and a stored 1 make the choice certain: palette 0.
    ZoningManager& zoning = Load(2);
    SceneObject& late = t.world().CreateObject("Late Ground");
    late.SetTag("Ground");
    auto* lateRenderer = late.AddComponent<platform::MeshRenderer>();
    t.Frame();
    EXPECT_EQ(lateRenderer->sharedMaterial(), palettes[0].materials.front().get());
    EXPECT_TRUE(zoning.isReady);
}

TEST_F(ZoningTest, ZonableObjectsWaitForTheManagerAndRetryEveryTenthOfASecond) {
    platform::LogCapture log;
    // Without palettes the manager logs an error and stays not ready, which keeps the prop below
    // waiting.
    ZoningManager& zoning = Load(0);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "NO PALETTES IN ZONING MANAGER"));
    EXPECT_FALSE(zoning.isReady);
    SceneObject& prop = t.world().CreateObject("Prop");
    auto* renderer = prop.AddComponent<platform::MeshRenderer>();
    MaterialPtr own = MakeMaterial();
    renderer->SetSharedMaterial(own);
    prop.AddComponent<game::ZonableObject>()->material = static_cast<game::Materials>(1);
    t.RunFor(0.5f);
    EXPECT_EQ(renderer->sharedMaterial(), own.get()) << "keeps its own while the manager is not ready";

    // The test does the manager's part by hand: it supplies a palette and then raises the flag the
    // prop is waiting for.
    zoning.activePalette = AssetRef<Palette>(&palettes[1]);
    zoning.isReady = true;
    const double readyAt = t->time().Now();
    // The limit of one second ends the loop if the prop is never repainted, so the test fails at
    // the checks below instead of hanging.
    while (renderer->sharedMaterial() == own.get() && t->time().Now() - readyAt < 1.0)
        t.Frame();
    EXPECT_EQ(renderer->sharedMaterial(), palettes[1].materials[1].get());
    // A retry may have just been missed, so the wait can last a full interval. The extra frame and
    // a half covers time moving on in whole frames.
    EXPECT_LE(t->time().Now() - readyAt, game::ZonableObject::kRetrySeconds + 1.5 * TestEngine::kFrame);
}

TEST_F(ZoningTest, TheFirstManagerKeepsTheSlotAndTheLookUpsUseIt) {
    t->store().SetInt("LastZone", 1);
    ZoningManager& first = Load(2);
    SceneObject& other = t.world().CreateObject("Other");
    other.SetActive(false);
    auto* second = other.AddComponent<ZoningManager>();
    // The second manager gets only palette 2, while the first has chosen palette 0, so an answer
    // shows whose palette it came from.
    second->palettes = {AssetRef<Palette>(&palettes[2])};
    other.SetActive(true);
    t.Frame();
    EXPECT_EQ(ZoningManager::instance.get(), &first);
    EXPECT_TRUE(second->isReady) << "a later manager still sets itself up";
    // Asked of either manager, the entries come from the registered one's palette.
    EXPECT_EQ(second->GetMaterial(game::Materials::GROUND).get(), palettes[0].materials[0].get());
    EXPECT_EQ(game::Essentials::GetMaterial(game::Materials::GROUND).get(), palettes[0].materials[0].get());
    EXPECT_EQ(game::Essentials::GetColor(static_cast<game::Colors>(0)), palettes[0].colors[0]);
    ASSERT_NE(game::Essentials::GetGradient(static_cast<game::Gradients>(0)), nullptr);
    // Palette 0's gradient ends at 0; the second manager's palette would give 2 at this point.
    EXPECT_EQ(game::EvaluateGradient(*game::Essentials::GetGradient(static_cast<game::Gradients>(0)), 1.0f),
              glm::vec4(0.0f));

    platform::LogCapture log;
    // The active palette has two materials and one colour, so index 5 and index 1 both lie past
    // the end. The look-ups log an error and give nothing.
    EXPECT_EQ(game::Essentials::GetMaterial(static_cast<game::Materials>(5)), nullptr);
    EXPECT_FALSE(game::Essentials::GetColor(static_cast<game::Colors>(1)).has_value());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "[zoning]"));
}

TEST(ZoningLookUps, WithoutAManagerTheLookUpsGiveNone) {
    TestEngine t;
    EXPECT_EQ(game::Essentials::GetMaterial(game::Materials::GROUND), nullptr);
    EXPECT_FALSE(game::Essentials::GetColor(static_cast<game::Colors>(0)).has_value());
    EXPECT_EQ(game::Essentials::GetGradient(static_cast<game::Gradients>(0)), nullptr);
}

TEST(Gradient, BlendsEvenlySpacedColours) {
    // Three colours split the range 0 to 1 into two halves. At 0.25 the blend is midway between
    // the first two, giving a red of 0.5; at 0.75 it is midway between the last two, giving a
    // green of 0.5.
    const game::ColorGradient gradient{glm::vec4(0, 0, 0, 1), glm::vec4(1, 0, 0, 1), glm::vec4(1, 1, 0, 1)};
    EXPECT_EQ(game::EvaluateGradient(gradient, 0.0f), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(game::EvaluateGradient(gradient, 0.25f), glm::vec4(0.5f, 0, 0, 1));
    EXPECT_EQ(game::EvaluateGradient(gradient, 0.75f), glm::vec4(1, 0.5f, 0, 1));
    // A position above 1 is held at the last colour, and an empty gradient gives white.
    EXPECT_EQ(game::EvaluateGradient(gradient, 2.0f), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(game::EvaluateGradient({}, 0.5f), glm::vec4(1.0f));
}

// Four ground materials, three levels each: entry 0 is the scene's own ground.
TEST(SimpleZoning, LevelsShareAMaterialInRunsAndWrapAround) {
    // The expected index is the level divided by 3, rounded down, modulo 4: level 5 gives 1, level
    // 11 gives 3, and level 12 gives 4, which wraps to 0.
    const std::vector<std::pair<int, int>> cases{{0, 0}, {2, 0},  {3, 1},  {5, 1}, {6, 2},
                                                 {9, 3}, {11, 3}, {12, 0}, {14, 0}};
    for (const auto& [level, index] : cases)
        EXPECT_EQ(game::SimpleZoningManager::MaterialIndex(level, 3, 4), index) << "level " << level;
}

TEST(SimpleZoning, TheGroundTakesTheLevelsMaterialUnlessItIsTheScenesOwn) {
    for (const auto& [level, repainted] : std::vector<std::pair<int, bool>>{{1, false}, {4, true}}) {
        TestEngine t;
        SceneObject& levelsObject = t.world().CreateObject("Levels");
        levelsObject.SetActive(false);
        auto* levels = levelsObject.AddComponent<game::LevelManager>();
        levels->loopingLevelCount = 1;
        levels->SetEnabled(false);  // it never starts, so it loads no scene
        levelsObject.SetActive(true);
        // Set before the zoning manager has had its frame, since that is when the level is turned
        // into a material.
        levels->currentLevel = level;
        // The level manager registers itself although it is disabled; the rest of the test depends
        // on finding it through Instance.
        ASSERT_EQ(game::LevelManager::Instance.get(), levels);
        MaterialPtr own = MakeMaterial();
        std::vector<platform::MeshRenderer*> grounds;
        // Two grounds show that every tagged object is painted, not just the first one found.
        for (int i = 0; i < 2; ++i) {
            SceneObject& object = t.world().CreateObject("Ground");
            object.SetTag("Ground");
            grounds.push_back(object.AddComponent<platform::MeshRenderer>());
            grounds.back()->SetSharedMaterial(own);
        }
        auto* zoning = t.world().CreateObject("Zoning").AddComponent<game::SimpleZoningManager>();
        // The first entry is the grounds' own material, so a level that maps to it leaves them
        // looking untouched. The list has to be filled in before the frame below.
        zoning->materials = {own, MakeMaterial()};
        t.Frame();
        for (platform::MeshRenderer* g : grounds)
            EXPECT_EQ(g->sharedMaterial(), repainted ? zoning->materials[1].get() : own.get())
                << "level " << level;
    }
}

TEST(CountryFlags, ARandomFlagComesFromTheGameManagersList) {
    TestEngine t;
    EXPECT_FALSE(game::Essentials::RandomCountryFlag().has_value()) << "no game manager";
    auto* manager = t.world().CreateObject("Game").AddComponent<game::GameManager>();
    t.Frame();
    EXPECT_FALSE(game::Essentials::RandomCountryFlag().has_value()) << "no flags";
    manager->countryFlags = {"FlagFrance", "FlagJapan"};
    std::vector<std::string> seen;
    // Forty draws from two flags make it very unlikely that one of them never turns up.
    for (int i = 0; i < 40; ++i)
        seen.push_back(*game::Essentials::RandomCountryFlag());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "FlagFrance"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "FlagJapan"), seen.end());
    for (const std::string& flag : seen)
        EXPECT_TRUE(flag == "FlagFrance" || flag == "FlagJapan");
}

}  // namespace

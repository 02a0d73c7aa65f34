// The paint material bank: the level's colour (alternating through "LevelColor"), the colour
// pass over the scene, and the palette look-ups.

#include <optional>
#include <set>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/painting/PaintMaterialBank.h"
#include "game/painting/PaintTank.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/Painter.h"
#include "game/painting/WallMaster.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"
#include "tests/painting/PaintingTestSupport.h"

using game::PaintColor;
using game::PaintMaterialBank;
using painting_test::Palettes;
using painting_test::StagedScene;
using testing_support::TestEngine;

namespace {

// Fills in the bank before the caller's GoLive, because that is when the bank settles its colour
// and colours the scene. The count keeps the first palettes: with 3, GREEN (2) has one and PINK
// (4) does not.
PaintMaterialBank& AddBank(StagedScene& scene, const Palettes& palettes, std::size_t count, bool fromStore,
                           PaintColor contentColor = PaintColor::RED) {
    auto* bank = scene.Add("Bank").AddComponent<PaintMaterialBank>();
    bank->palettes = palettes.Refs(count);
    bank->isColorFromStore = fromStore;
    bank->paintColor0 = contentColor;
    return *bank;
}

// One row of the level colour table: what the store and the content hold beforehand, and what the
// bank and the store must hold afterwards.
struct StoreCase {
    // Empty means the key is absent from the store, which is different from a stored 0.
    std::optional<int> stored;
    std::size_t paletteCount;
    bool fromStore;
    PaintColor contentColor;
    // -1: any colour from 1 to 5 (a random draw)
    int expected;
    // A value of -1 stands for whatever colour was drawn, so the store must match the bank; other
    // values are compared as they are.
    std::optional<int> storedAfter;  // none: as before
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << "stored " << (c.stored ? std::to_string(*c.stored) : "none") << " palettes " << c.paletteCount
        << " fromStore " << c.fromStore << " expected " << c.expected;
}

class LevelColour : public ::testing::TestWithParam<StoreCase> {};

// Runs its row with 40 seeds, with a new engine for each so that no stored colour carries over.
// Rows without a random draw must give the same answer for all the seeds.
TEST_P(LevelColour, IsChosenAndStoredAsTheStoreSays) {
    const StoreCase& c = GetParam();
    Palettes palettes;
    std::set<int> drawn;
    for (int seed = 0; seed < 40; ++seed) {
        platform::Random::Seed(static_cast<std::uint64_t>(seed));
        TestEngine t;
        // Written before the scene goes live, as the bank reads the key at that point.
        if (c.stored)
            t->store().SetInt("LevelColor", *c.stored);
        StagedScene scene(t.world());
        PaintMaterialBank& bank = AddBank(scene, palettes, c.paletteCount, c.fromStore, c.contentColor);
        scene.GoLive();
        const int colour = static_cast<int>(bank.paintColor0);
        if (c.expected < 0) {
            EXPECT_GE(colour, 1);
            EXPECT_LE(colour, 5);
            drawn.insert(colour);
        } else {
            EXPECT_EQ(colour, c.expected);
        }
        // Lies outside the colour numbers, so reading it back proves that the key is still absent.
        const int fallback = -100;
        const int after = static_cast<int>(t->store().GetInt("LevelColor", fallback));
        // Picks the expected store value in three ways: the drawn colour for -1, the row's number
        // if it has one, and otherwise what was there before. The PINK row with an empty store
        // thus expects -100, which shows the bank wrote nothing.
        const int expectedAfter =
            c.storedAfter ? (*c.storedAfter == -1 ? colour : *c.storedAfter) : c.stored.value_or(fallback);
        EXPECT_EQ(after, expectedAfter);
    }
    if (c.expected < 0) {
        // With even draws, the chance that 40 miss one of five colours is under 0.1 percent. The
        // seeds are fixed, so the outcome is the same from run to run.
        EXPECT_EQ(drawn.size(), 5u) << "every other colour comes up";
    }
}

INSTANTIATE_TEST_SUITE_P(Bank, LevelColour,
                         ::testing::Values(
                             // Nothing stored: a random colour other than the first, stored.
                             StoreCase{std::nullopt, 6, true, PaintColor::RED, -1, -1},
                             // A colour other than the first stored: back to the first.
                             StoreCase{3, 6, true, PaintColor::GREEN, 0, 0},
                             // A single palette has only the first colour.
                             StoreCase{std::nullopt, 1, true, PaintColor::BLUE, 0, 0},
                             // Off: the content's colour, and the store is neither read nor written.
                             StoreCase{4, 6, false, PaintColor::GREEN, 2, std::nullopt},
                             StoreCase{std::nullopt, 6, false, PaintColor::PINK, 4, std::nullopt}));

// One engine serves all four levels, so the colour one bank stores is the one the next bank reads.
// An empty store gives a random other colour, that gives 0, and a stored 0 gives a random one
// again. No seed is set here, so the checks ask just whether a colour is the first.
TEST(PaintMaterialBank, SuccessiveLevelsAlternateBetweenTheFirstColourAndAnother) {
    TestEngine t;
    Palettes palettes;
    std::vector<int> colours;
    for (int level = 0; level < 4; ++level) {
        StagedScene scene(t.world());
        PaintMaterialBank& bank = AddBank(scene, palettes, 6, true);
        scene.GoLive();
        colours.push_back(static_cast<int>(bank.paintColor0));
    }
    EXPECT_NE(colours[0], 0);
    EXPECT_EQ(colours[1], 0);
    EXPECT_NE(colours[2], 0);
    EXPECT_EQ(colours[3], 0);
}

// The bank first in the scene still reaches the painters, tanks and houses that come after it.
TEST(PaintMaterialBank, ColoursEveryPainterTankAndHouseOfTheScene) {
    Palettes palettes;
    std::set<int> secondHouse;
    // Repeated with different seeds because the second house's colour is random; the other
    // expectations must hold whatever is drawn.
    for (int seed = 0; seed < 60; ++seed) {
        platform::Random::Seed(static_cast<std::uint64_t>(seed));
        TestEngine t;
        StagedScene scene(t.world());
        // With the store off, the level's colour is fixed to BLUE, so the painter, tank and first
        // house have one known answer.
        PaintMaterialBank& bank = AddBank(scene, palettes, 6, false, PaintColor::BLUE);
        platform::SceneObject& painterObject = scene.Add("Painter");
        auto* painter = painterObject.AddComponent<game::Painter>();
        platform::SceneObject& tankObject = scene.Add("Tank", &painterObject);
        auto* tankRenderer = tankObject.AddComponent<platform::MeshRenderer>();
        tankObject.AddComponent<game::PaintTank>();
        platform::SceneObject& houseObject = scene.Add("House");
        auto* house = houseObject.AddComponent<game::WallMaster>();
        // Makes the house put the painted material on its walls as they are added, which is how
        // the wall's renderer comes to show the bank's colour before any painting.
        house->setMaterialOnAdd = true;
        platform::SceneObject& wallObject = scene.Add("Wall", &houseObject);
        auto* wallRenderer = wallObject.AddComponent<platform::MeshRenderer>();
        wallObject.AddComponent<game::PaintablePart>();
        auto* secondMaster = scene.Add("Other house").AddComponent<game::WallMaster>();
        // Switched off before the painter is added, so the component is never active while the
        // bank does its pass.
        platform::SceneObject& switchedOff = scene.Add("Resting painter");
        switchedOff.SetActive(false);
        auto* resting = switchedOff.AddComponent<game::Painter>();
        scene.GoLive();

        ASSERT_EQ(PaintMaterialBank::instance.get(), &bank);
        EXPECT_EQ(painter->paintColor, PaintColor::BLUE);
        ASSERT_NE(tankRenderer->sharedMaterial(), nullptr);
        // The tank wears its own copy of the palette's material, so it is recognised by its
        // colour: 0.3 in the first channel marks the blue palette. The wall below uses the
        // palette's material itself and can be compared by pointer.
        EXPECT_FLOAT_EQ(tankRenderer->sharedMaterial()->color.x, 0.3f);
        EXPECT_EQ(house->paintColor, PaintColor::BLUE);
        EXPECT_EQ(wallRenderer->sharedMaterial(), palettes.palettes[3]->paintedWallMaterial.get());
        // The second house gets a random colour that must never be PURPLE. Over the 60 seeds the
        // set has to collect five different colours, so a fixed choice would fail as well.
        EXPECT_NE(secondMaster->paintColor, PaintColor::PURPLE);
        secondHouse.insert(static_cast<int>(secondMaster->paintColor));
        EXPECT_EQ(resting->paintColor, PaintColor::RED) << "inactive painters are left alone";
    }
    EXPECT_EQ(secondHouse.size(), 5u);
}

TEST(PaintMaterialBank, LooksUpEachPaletteAndLogsAColourWithoutOne) {
    TestEngine t;
    Palettes palettes;
    StagedScene scene(t.world());
    // Three palettes cover the numbers 0 to 2, which leaves PINK (4) without one for the second
    // half of the test.
    PaintMaterialBank& bank = AddBank(scene, palettes, 3, false);
    scene.GoLive();
    const game::PaintPalette& green = *palettes.palettes[2];
    // The handles themselves are compared: the bank returns the palette's own materials, not
    // copies, so a caller that changes one changes it for its other users.
    EXPECT_EQ(bank.GetBucketMaterial(PaintColor::GREEN), green.bucketMaterial);
    EXPECT_EQ(bank.GetFlowMaterial(PaintColor::GREEN), green.flowingMaterial);
    EXPECT_EQ(bank.GetWobbleMaterial(PaintColor::GREEN), green.wobbleMaterial);
    EXPECT_EQ(bank.GetPaintedWallMaterial(PaintColor::GREEN), green.paintedWallMaterial);
    EXPECT_EQ(bank.GetMarkerMaterial(PaintColor::GREEN), green.markerMaterial);
    EXPECT_FLOAT_EQ(bank.GetParticleColor(PaintColor::GREEN).x, 0.2f);

    // Opened after the successful look-ups, so the error found below must come from the missing
    // palette.
    platform::LogCapture log;
    // A missing palette gives a null material, which callers must be ready for, while the particle
    // colour falls back to white.
    EXPECT_EQ(bank.GetWobbleMaterial(PaintColor::PINK), nullptr);
    EXPECT_EQ(bank.GetParticleColor(PaintColor::PINK), glm::vec4(1.0f));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "[painting] the paint material bank has no palette"));
}

// GoLive first gives the tank the content's RED; the later call must reach the same tank again
// through the bank. The first channel then reads 0.4, the mark of the pink palette.
TEST(PaintMaterialBank, SetPaintTanksRecoloursTheTanksItFound) {
    TestEngine t;
    Palettes palettes;
    StagedScene scene(t.world());
    platform::SceneObject& tankObject = scene.Add("Tank");
    auto* renderer = tankObject.AddComponent<platform::MeshRenderer>();
    tankObject.AddComponent<game::PaintTank>();
    PaintMaterialBank& bank = AddBank(scene, palettes, 6, false);
    scene.GoLive();
    bank.SetPaintTanks(PaintColor::PINK);
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->color.x, 0.4f);
}

}  // namespace

// The game's painting assets: a palette for every colour with all of its materials, and the
// player's level records.

#include <string>

#include <gtest/gtest.h>

#include "game/painting/PaintColor.h"
#include "game/painting/PaintPalette.h"
#include "game/painting/PlayerLevel.h"
#include "platform/scene/TypeInfo.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

testing_support::TestEngineOptions Game() {
    testing_support::TestEngineOptions options;
    options.content = testing_support::GameContent();
    return options;
}

template <class T>
const T* Load(TestEngine& t, const std::string& name) {
    std::vector<platform::ContentError> errors;
    const platform::DataAsset* asset = t->content().LoadAsset(name, platform::TypeOf<T>(), t.world(), errors);
    for (const platform::ContentError& error : errors)
        ADD_FAILURE() << error.ToString();
    return static_cast<const T*>(asset);
}

TEST(PaintingContent, EveryColourHasAPaletteWithTheShadersItsUsersExpect) {
    TestEngine t(Game());
    for (const auto& [name, colour] : EnumNames(game::PaintColor{})) {
        const game::PaintPalette* palette = Load<game::PaintPalette>(t, "palettes/" + std::string(name));
        ASSERT_NE(palette, nullptr) << name;
        ASSERT_TRUE(palette->bucketMaterial && palette->flowingMaterial && palette->wobbleMaterial &&
                    palette->paintedWallMaterial && palette->markerMaterial)
            << name;
        EXPECT_EQ(palette->wobbleMaterial->shader, "Liquid") << name;
        EXPECT_TRUE(palette->wobbleMaterial->HasFloat("_FillAmount")) << name;
        EXPECT_EQ(palette->paintedWallMaterial->shader, "WallPaint") << name;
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
        if (previous) {
            EXPECT_GT(level->maxPaintInTank, previous->maxPaintInTank);
            EXPECT_GT(level->paintAmountPerAction, previous->paintAmountPerAction);
            EXPECT_GT(level->movingSpeed, previous->movingSpeed);
            EXPECT_GT(level->price, previous->price);
        }
        previous = level;
    }
}

}  // namespace

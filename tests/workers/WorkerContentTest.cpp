// The game's worker assets: the level records the upgrade panels sell.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/workers/WorkerLevel.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

testing_support::TestEngineOptions Game() {
    testing_support::TestEngineOptions options;
    options.content = testing_support::GameContent();
    return options;
}

const game::WorkerLevel* LoadLevel(TestEngine& t, int index) {
    std::vector<platform::ContentError> errors;
    const platform::DataAsset* asset =
        t->content().LoadAsset("levels/worker/Level" + std::to_string(index),
                               platform::TypeOf<game::WorkerLevel>(), t.world(), errors);
    for (const platform::ContentError& error : errors)
        ADD_FAILURE() << error.ToString();
    return static_cast<const game::WorkerLevel*>(asset);
}

TEST(WorkerContent, WorkerLevelsGrowAndCostMoreEachLevel) {
    TestEngine t(Game());
    const game::WorkerLevel* previous = nullptr;
    for (int index = 1; index <= 3; ++index) {
        const game::WorkerLevel* level = LoadLevel(t, index);
        ASSERT_NE(level, nullptr) << index;
        EXPECT_EQ(level->level, index);
        EXPECT_GT(level->maxPaintInTank, 0.0f);
        EXPECT_GT(level->paintAmountPerAction, 0.0f);
        EXPECT_GT(level->movingSpeed, 0.0f);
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

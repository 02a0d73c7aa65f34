// The house owner: nothing before the house is finished, then the walk to the player over the
// navigation mesh, a single hand-over half a second after touching, and the win a second later.

#include <string_view>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/flow/GameManager.h"
#include "game/painting/HouseOwner.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "tests/painting/PaintingTestSupport.h"

using game::HouseOwner;
using testing_support::TestEngine;

namespace {

// Leaves the remaining options at their defaults, unlike NavContent, which turns registerGameTypes
// off.
testing_support::TestEngineOptions Yard() {
    testing_support::TestEngineOptions options;
    options.content = PAINTING_TEST_DATA;
    return options;
}

// Counts lines whose whole text equals the argument; a longer line that merely contains it adds
// nothing. The exact count is what tells one hand-over from two.
int Lines(const platform::LogCapture& log, std::string_view text) {
    int count = 0;
    for (const platform::LogLine& line : log.Lines())
        count += line.text == text ? 1 : 0;
    return count;
}

TEST(HouseOwner, WalksToThePlayerAndPaysOnceHalfASecondAfterTouchingThenTheLevelIsWon) {
    TestEngine t(Yard());
    ASSERT_TRUE(t->scenes().LoadNow(0));
    t.Frames(3, painting_test::kStep);
    platform::SceneObject& player = *t.world().FindByPath("Player");
    platform::SceneObject& ownerObject = *t.world().FindByPath("Owner");
    auto& owner = *ownerObject.GetComponent<HouseOwner>();
    auto& manager = *game::GameManager::instance;
    ASSERT_EQ(manager.gameState, game::GameState::INGAME);
    EXPECT_EQ(owner.playerCharacter.get(), &player);

    // Opened after loading, so the counts below start from this point of the run.
    platform::LogCapture log;
    // Touching the owner before the house is finished does nothing.
    player.SetPosition(ownerObject.position() + glm::vec3(0.6f, 0.0f, 0.0f));
    t.RunFor(0.3f, painting_test::kStep);
    player.SetPosition({6.0f, 0.0f, 2.0f});
    t.RunFor(0.2f, painting_test::kStep);
    EXPECT_FALSE(owner.activated());
    EXPECT_EQ(Lines(log, "Giving money"), 0);

    // The second call must change nothing: a repeated activation would log the line twice.
    owner.OnPaintEnd();
    owner.OnPaintEnd();
    EXPECT_EQ(Lines(log, "Activated character"), 1);
    const glm::vec3 start = ownerObject.position();

    float walked = 0.0f;
    // The 8 s limit, about 400 frames of 0.02 s, stops an owner that never arrives from hanging
    // the test; the assertion after the loop then reports it.
    while (!owner.used() && walked < 8.0f) {
        t.Frame(painting_test::kStep);
        walked += painting_test::kStep;
    }
    ASSERT_TRUE(owner.used()) << "the owner reached the player";
    EXPECT_LT(glm::distance(ownerObject.position(), player.position()), 1.5f);
    EXPECT_GT(glm::distance(ownerObject.position(), start), 8.0f);
    auto& animator = *ownerObject.GetComponent<platform::Animator>();
    EXPECT_TRUE(animator.IsTriggerSet("give"));
    EXPECT_GT(animator.GetFloat("speed"), 0.0f);
    EXPECT_EQ(Lines(log, "Giving money"), 1);
    // Drops the haptics played during the walk, so the coin counts below belong to the reward
    // alone.
    t->haptics().ClearPlayed();

    // Bumping into the player again pays nothing more.
    player.SetPosition({-6.0f, 0.0f, -3.0f});
    t.RunFor(0.2f, painting_test::kStep);
    // A second touch about 0.2 s after the first. If it restarted the half-second wait, the coins
    // would start near 0.7 s and the check at 0.6 s would fail.
    player.SetPosition(ownerObject.position() + glm::vec3(0.6f, 0.0f, 0.0f));
    t.RunFor(0.2f, painting_test::kStep);
    EXPECT_EQ(painting_test::SelectionCount(t), 0) << "nothing paid before half a second";
    t.RunFor(0.2f, painting_test::kStep);
    EXPECT_GE(painting_test::SelectionCount(t), 1) << "the reward's coins fly";
    EXPECT_EQ(manager.gameState, game::GameState::INGAME);
    // Brackets the win, due at 0.5 + 1 = 1.5 s: the game must still be running at 1.4 s and be won
    // at 1.6 s.
    t.RunFor(0.8f, painting_test::kStep);
    EXPECT_EQ(manager.gameState, game::GameState::INGAME) << "1.4 s after the touch";
    t.RunFor(0.2f, painting_test::kStep);
    EXPECT_EQ(manager.gameState, game::GameState::WIN) << "1.6 s after the touch";
    t.RunFor(3.0f, painting_test::kStep);
    // Checked 4.6 s after the touch, long enough for coins of a wrongly paid second reward to show
    // up in the count.
    EXPECT_EQ(painting_test::SelectionCount(t), 20) << "one reward of 100: twenty coins";
    EXPECT_EQ(Lines(log, "Giving money"), 1);
}

// The test adds an owner and nothing to walk to, so playerCharacter has no object to find.
// OnPaintEnd must then leave the owner inactive instead of failing on the missing player.
TEST(HouseOwner, WithoutAPlayerTheFinishedHouseLeavesTheOwnerWaiting) {
    TestEngine t;
    auto* owner = t.world().CreateObject("Owner").AddComponent<HouseOwner>();
    t.Frame();
    owner->OnPaintEnd();
    EXPECT_FALSE(owner->activated());
}

}  // namespace

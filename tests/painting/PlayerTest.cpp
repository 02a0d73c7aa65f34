// The player's painter: steering by the joystick and the glide, its level records, the status
// message gate, its feedback, the wall search by overlap, and the game manager's hold on it.

#include <cmath>
#include <vector>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/flow/GameManager.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/Player.h"
#include "game/painting/PlayerLevel.h"
#include "game/services/VibrationHandler.h"
#include "platform/core/Math.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineRenderer.h"
#include "tests/painting/PaintingTestSupport.h"

using game::Player;
using painting_test::kStep;
using platform::HapticPreset;
using testing_support::TestEngine;

namespace {

// Drives a player object through the engine one physics step at a time and reads the outcome from
// its body, its stats and the haptics played. The fixture's feeder puts stick into the engine's
// input, the joystick reads it there, and the player's physics step turns it into facing and
// speed. A change of the stick therefore needs Hold and one more frame before it shows in the
// motion. MakePlayer clears the haptics after start-up, so Count sees only what follows.
constexpr int kPaintable = 12;

class PlayerTest : public ::testing::Test {
protected:
    // The feeder reads the member on each call, so a test changes the input just by assigning
    // stick.
    PlayerTest() {
        t->SetInputFeeder([this](platform::Engine& engine) { engine.input().SetJoystick(stick); });
        t.world().CreateObject("Joystick").AddComponent<platform::VirtualJoystick>();
    }

    // The joystick reads the input in the frame, so the physics steps see it from the next frame on.
    void Hold(glm::vec2 direction) {
        stick = direction;
        t.Frame(kStep);
    }

    // Fills in the player while it is inactive. setUp runs last, so it can override these values
    // and still comes before activation. Gravity is off because no floor is built here. The
    // closing frame lets the player start.
    Player& MakePlayer(const std::function<void(Player&)>& setUp = {}) {
        platform::SceneObject& object = t.world().CreateObject("Player");
        object.SetActive(false);
        object.SetTag("Player");
        body = object.AddComponent<platform::RigidBody>();
        body->useGravity = false;
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
        object.AddComponent<platform::CapsuleCollider>();
        auto* player = object.AddComponent<Player>();
        player->painterID = "Player";
        player->physicsBody = body;
        player->movingSpeed = 5.0f;
        player->maxPaintInTank = 10.0f;
        player->paintAmountPerAction = 10.0f;
        player->paintableMask.bits = 1u << kPaintable;
        platform::SceneObject& label = t.world().CreateObject("Label", &object);
        player->playerLevelCanvas = label.AddComponent<game::PlayerLevelCanvas>();
        if (setUp)
            setUp(*player);
        object.SetActive(true);
        t.Frame(kStep);
        t->haptics().ClearPlayed();
        return *player;
    }

    // The collider is what the overlap search finds, on the layer in the player's mask.
    game::PaintablePart& MakeWall(glm::vec3 position, float needed) {
        platform::SceneObject& object = t.world().CreateObject("Wall");
        object.SetActive(false);
        object.SetLayer(kPaintable);
        object.SetPosition(position);
        object.AddComponent<platform::BoxCollider>()->size = {0.2f, 2.0f, 1.0f};
        object.AddComponent<platform::LineRenderer>()->points = {{0, 0, -5}, {0, 0, 5}};
        auto* part = object.AddComponent<game::PaintablePart>();
        part->neededPaint = needed;
        object.SetActive(true);
        return *part;
    }

    int Count(HapticPreset preset) {
        int count = 0;
        for (HapticPreset played : t->haptics().Played())
            count += played == preset ? 1 : 0;
        return count;
    }

    TestEngine t;
    game::VibrationHandler* vibration =
        t.world().CreateObject("Services").AddComponent<game::VibrationHandler>();
    glm::vec2 stick{0.0f};
    platform::RigidBody* body = nullptr;
};

TEST_F(PlayerTest, TurnsMostOfTheWayToTheStickAndDrivesForwardByItsDeflection) {
    Player& player = MakePlayer();
    Hold({1.0f, 0.0f});
    t.Frame(kStep);
    // 90 % of a quarter turn to the right in one step.
    const glm::vec3 forward = player.object().forward();
    // The physics step inside Hold ran without the new stick, so exactly one step has turned the
    // player: 0.9 * 90 = 81 degrees.
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 81.0f, 0.05f);
    EXPECT_NEAR(glm::distance(body->velocity(), forward * 5.0f), 0.0f, 1e-4f);

    Hold({0.0f, 0.5f});
    // Each step leaves a tenth of the remaining angle, so ten are ample to come round to z. Half
    // deflection gives half the speed, 0.5 * 5 = 2.5.
    for (int i = 0; i < 10; ++i)
        t.Frame(kStep);
    EXPECT_NEAR(player.object().forward().z, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(body->velocity()), 2.5f, 1e-4f);
    EXPECT_GT(player.object().position().z, 0.0f);
}

TEST_F(PlayerTest, GlidesToAStopWhenTheStickIsReleased) {
    MakePlayer();
    Hold({0.0f, 1.0f});
    Hold({0.0f, 0.0f});
    // The step inside this Hold still saw the full stick, so the glide begins in the loop below.
    // Each step keeps 0.8 of the speed: 4, 3.2, 2.56.
    EXPECT_NEAR(glm::length(body->velocity()), 5.0f, 1e-4f);
    std::vector<float> speeds;
    for (int i = 0; i < 3; ++i) {
        t.Frame(kStep);
        speeds.push_back(glm::length(body->velocity()));
    }
    EXPECT_NEAR(speeds[0], 4.0f, 1e-4f);
    EXPECT_NEAR(speeds[1], 3.2f, 1e-4f);
    EXPECT_NEAR(speeds[2], 2.56f, 1e-4f);
}

TEST_F(PlayerTest, TheGameManagerStopsAndFreesItsMovement) {
    auto* manager = t.world().CreateObject("Game").AddComponent<game::GameManager>();
    Player& player = MakePlayer();
    EXPECT_EQ(manager->player.get(), &player);
    Hold({1.0f, 0.0f});
    t.Frame(kStep);
    // The stick stays held to the right throughout. The player stands at 81 of 90 degrees, so one
    // more step of steering would show as a turn of about 8 degrees.
    manager->PlayerMovement(false);
    EXPECT_FALSE(player.canMove);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    const glm::quat facing = player.object().rotation();
    t.Frame(kStep);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_LT(platform::math::Angle(player.object().rotation(), facing), 1e-3f);

    manager->PlayerMovement(true);
    t.Frame(kStep);
    EXPECT_GT(glm::length(body->velocity()), 4.0f);
}

struct LevelCase {
    int stored;
    float tank, perSecond, speed;
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "stored level " << c.stored;
}

class PlayerLevels : public PlayerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PlayerLevels, TakeTheStoredLevelsRecordOrKeepTheirValues) {
    // Sized up front and kept alive by the test, as the player is given the addresses of the
    // elements.
    std::vector<game::PlayerLevel> records(2);
    records[0].maxPaintInTank = 12.0f;
    records[0].paintAmountPerAction = 11.0f;
    records[0].movingSpeed = 6.0f;
    records[1].maxPaintInTank = 20.0f;
    records[1].paintAmountPerAction = 15.0f;
    records[1].movingSpeed = 7.5f;
    // Stored before MakePlayer, since the player picks its record while starting.
    t->store().SetInt("Player_level", GetParam().stored);
    Player& player = MakePlayer([&records](Player& p) {
        for (const game::PlayerLevel& record : records)
            p.playerLevels.emplace_back(&record);
    });
    EXPECT_EQ(player.level, GetParam().stored);
    EXPECT_FLOAT_EQ(player.maxPaintInTank, GetParam().tank);
    EXPECT_FLOAT_EQ(player.paintAmountPerAction, GetParam().perSecond);
    EXPECT_FLOAT_EQ(player.movingSpeed, GetParam().speed);
    player.level = 1;
    player.SavePainterStats();
    EXPECT_EQ(t->store().GetInt("Player_level", 0), 1);
}

// 0 and 1 index the two records. 2 and -1 fall outside them on either side, so the player keeps
// the 10, 10 and 5 set in MakePlayer, though its level field still shows the stored number.
INSTANTIATE_TEST_SUITE_P(Player, PlayerLevels,
                         ::testing::Values(LevelCase{0, 12.0f, 11.0f, 6.0f}, LevelCase{1, 20.0f, 15.0f, 7.5f},
                                           LevelCase{2, 10.0f, 10.0f, 5.0f},
                                           LevelCase{-1, 10.0f, 10.0f, 5.0f}));

TEST_F(PlayerTest, AFullTankSaysSoAtMostOnceInEightTenthsOfASecond) {
    Player& player = MakePlayer();
    // 20 overflows a tank of 10, which sends the message with its medium haptic and closes the
    // gate.
    player.AddPaint(20.0f);
    EXPECT_EQ(Count(HapticPreset::MediumImpact), 1);
    EXPECT_FALSE(player.canDisplayMessage);
    t.RunFor(0.5f, kStep);
    player.AddPaint(1.0f);
    EXPECT_EQ(Count(HapticPreset::MediumImpact), 1);
    EXPECT_FALSE(player.DisplayStatusMessage("Not enough money", false));
    // The second argument forces a message through the closed gate.
    EXPECT_TRUE(player.DisplayStatusMessage("Not enough money", true));
    // 0.5 + 0.35 = 0.85 s since the first message, past the eight tenths.
    t.RunFor(0.35f, kStep);
    player.AddPaint(1.0f);
    EXPECT_EQ(Count(HapticPreset::MediumImpact), 2);
}

TEST_F(PlayerTest, ALargePickUpIsFeltASmallOneIsNot) {
    Player& player = MakePlayer();
    player.AddPaint(1.0f);
    EXPECT_EQ(Count(HapticPreset::LightImpact), 0);
    t.RunFor(0.1f, kStep);
    // The pick-up of 2 is felt where 1 was not; the tank is still short of 10, so the full-tank
    // haptic must stay silent.
    player.AddPaint(2.0f);
    EXPECT_EQ(Count(HapticPreset::LightImpact), 1);
    EXPECT_EQ(Count(HapticPreset::MediumImpact), 0);
}

TEST_F(PlayerTest, PaintsTheNearestWallInReachFeelingEachStrokeAndTheFinish) {
    Player& player = MakePlayer();
    player.SetPaintAmount(10.0f);
    game::PaintablePart& near = MakeWall({0.6f, 1.0f, 0.0f}, 0.5f);
    game::PaintablePart& next = MakeWall({-0.8f, 1.0f, 0.0f}, 100.0f);
    game::PaintablePart& beyond = MakeWall({0.0f, 1.0f, 3.0f}, 100.0f);
    // At equal height, 0.6 away beats 0.8. The near wall's 0.5 takes three steps (0.2, 0.4, 0.5),
    // one here and two in the run below, whose remaining steps go to the next wall.
    t.Frame(kStep);
    EXPECT_EQ(player.currentWall.get(), &near);
    EXPECT_GE(Count(HapticPreset::Selection), 1) << "the paint stroke";
    t.RunFor(0.1f, kStep);
    EXPECT_EQ(Count(HapticPreset::RigidImpact), 1) << "the wall was finished";
    EXPECT_GT(next.currentPaint, 0.0f);
    EXPECT_FLOAT_EQ(beyond.currentPaint, 0.0f);
}

}  // namespace

/*
 * Steers the player from the joystick and adds feedback to the shared painting. A physics step
 * first sets rotation and velocity, then updates the animator, then searches for a wall and paints
 * it. The stored level picks the record that supplies speed, tank size and paint rate. Messages
 * shown without ignoreFlag pass a timed gate, so repeated events do not stack up.
 */
#include "game/painting/Player.h"

#include <glm/geometric.hpp>

#include "game/flow/StoredInt.h"
#include "game/services/Essentials.h"
#include "game/services/VibrationHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/store/PersistentStore.h"

namespace game {

namespace {
// Compared with a squared length, so a stick deflection under 0.00001 counts as released and
// LookRotation gets no zero direction.
constexpr float kStillSquared = 1e-10f;
}

void Player::Describe(platform::TypeBuilder<Player>& type) {
    type.Inherit<Painter>()
        .Field("physicsBody", &Player::physicsBody)
        .Field("joystick", &Player::joystick)
        .Field("playerLevels", &Player::playerLevels)
        .Field("anim", &Player::anim)
        .Field("canDisplayMessage", &Player::canDisplayMessage)
        .Field("canMove", &Player::canMove)
        .Field("playerLevelCanvas", &Player::playerLevelCanvas)
        .Operation("EnableCanDisplayMessage", &Player::EnableCanDisplayMessage);
}

void Player::OnFirstActive() {
    // The base calls the virtual CheckPainterStats, so the level's record is already applied when
    // this returns.
    Painter::OnFirstActive();
    if (PlayerLevelCanvas* label = playerLevelCanvas.get())
        label->Ready(&object());
    else
        platform::Log::Error("[painting] the player \"" + object().name() + "\" has no level label set");
    joystick = world().FindFirst<platform::VirtualJoystick>();
}

void Player::OnPhysicsStep() {
    if (canMove)
        Steer();
    else
        UpdateAnimator();
    // Runs whatever canMove says: a player who may not steer still paints.
    FindAndPaintWall();
}

void Player::Steer() {
    const glm::vec2 d = joystick ? joystick->Direction() : glm::vec2(0.0f);
    const glm::vec3 direction{d.x, 0.0f, d.y};
    platform::RigidBody* body = physicsBody.get();
    if (glm::dot(direction, direction) < kStillSquared) {
        // The whole velocity shrinks, its vertical part too: 10 becomes 8, then 6.4.
        if (body)
            body->SetVelocity(body->velocity() * kGlide);
    } else {
        const glm::quat facing = platform::math::LookRotation(direction, platform::math::kUp);
        object().SetRotation(platform::math::Slerp(object().rotation(), facing, kTurn));
        // Uses the heading after the eased turn, not the stick's own direction. Half deflection at
        // a movingSpeed of 6 drives at 3.
        if (body)
            body->SetVelocity(object().forward() * movingSpeed * glm::length(d));
    }
    UpdateAnimator();
}

void Player::UpdateAnimator() {
    platform::Animator* animator = anim.get();
    if (!animator)
        return;
    const float speed = physicsBody ? glm::length(physicsBody->velocity()) : 0.0f;
    animator->SetFloat("speed", speed, kSpeedDamping, time().DeltaTime());
}

void Player::OnPaint() {
    if (VibrationHandler* handler = VibrationHandler::instance.get())
        handler->PaintVibrate();
}

void Player::AddPaint(float amount) {
    Painter::AddPaint(amount);
    // Exact comparison works because the clamp returns the capacity itself: 9 plus 3 in a tank of
    // 10 is stored as 10. The haptic comes only with a message that was shown.
    if (remainigPaintInTank == maxPaintInTank) {
        if (DisplayStatusMessage("Tank full", false))
            Essentials::Vibrate(HapticTypes::MediumImpact);
    } else if (amount > kCollectShare * maxPaintInTank) {
        // For a tank of 10 the amount must exceed 1.5; the negative amounts from painting do not
        // get here.
        if (VibrationHandler* handler = VibrationHandler::instance.get())
            handler->CollectVibrate();
    }
}

void Player::CheckPainterStats() {
    level = ReadStoredInt(store(), painterID + "_level", 0);
    // A level without a record keeps the values the player has.
    if (level < 0 || level >= static_cast<int>(playerLevels.size()) || !playerLevels[level])
        return;
    const PlayerLevel& record = *playerLevels[level].get();
    movingSpeed = record.movingSpeed;
    maxPaintInTank = record.maxPaintInTank;
    paintAmountPerAction = record.paintAmountPerAction;
}

void Player::SavePainterStats() {
    // PlayerLevelCanvas::UpdateText reads the fixed key "Player_level", which matches this one
    // when painterID is "Player".
    store().SetInt(painterID + "_level", level);
}

void Player::CompletedWall() {
    Essentials::Vibrate(HapticTypes::RigidImpact);
}

bool Player::DisplayStatusMessage(const std::string& text, bool ignoreFlag) {
    // A message with ignoreFlag set neither waits for the gate nor closes it.
    if (!ignoreFlag) {
        if (!canDisplayMessage)
            return false;
        canDisplayMessage = false;
        Invoke("EnableCanDisplayMessage", kMessageGateSeconds);
    }
    Essentials::DisplayWorldMessage(object().position(), text);
    return true;
}

void Player::EnableCanDisplayMessage() {
    // Called by name through Invoke, so its entry in Describe must keep the same string.
    canDisplayMessage = true;
}

}  // namespace game

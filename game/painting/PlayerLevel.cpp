/*
 * Registers a level record's fields with their allowed ranges; Player::CheckPainterStats copies
 * tank size, paint rate and speed from it, but not price or level.
 */
#include "game/painting/PlayerLevel.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void PlayerLevel::Describe(platform::TypeBuilder<PlayerLevel>& type) {
    type.Field("maxPaintInTank", &PlayerLevel::maxPaintInTank, 0.0f, 1000000.0f)
        .Field("paintAmountPerAction", &PlayerLevel::paintAmountPerAction, 0.0f, 1000000.0f)
        .Field("movingSpeed", &PlayerLevel::movingSpeed, 0.0f, 1000.0f)
        .Field("price", &PlayerLevel::price, 0, 1000000000)
        .Field("level", &PlayerLevel::level, 0, 1000);
}

}  // namespace game

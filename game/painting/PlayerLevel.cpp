#include "game/painting/PlayerLevel.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void PlayerLevel::Describe(platform::TypeBuilder<PlayerLevel>& type) {
    type.Field("maxPaintInTank", &PlayerLevel::maxPaintInTank)
        .Field("paintAmountPerAction", &PlayerLevel::paintAmountPerAction)
        .Field("movingSpeed", &PlayerLevel::movingSpeed)
        .Field("price", &PlayerLevel::price)
        .Field("level", &PlayerLevel::level);
}

}  // namespace game

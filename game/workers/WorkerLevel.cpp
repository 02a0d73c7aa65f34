#include "game/workers/WorkerLevel.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void WorkerLevel::Describe(platform::TypeBuilder<WorkerLevel>& type) {
    type.Field("maxPaintInTank", &WorkerLevel::maxPaintInTank)
        .Field("paintAmountPerAction", &WorkerLevel::paintAmountPerAction)
        .Field("movingSpeed", &WorkerLevel::movingSpeed)
        .Field("price", &WorkerLevel::price)
        .Field("level", &WorkerLevel::level);
}

}  // namespace game

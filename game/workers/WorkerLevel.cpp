/*
 * Registers a worker level's fields by name, each with a low and a high number; the largest,
 * 1000000000 for price, still fits a 32-bit int.
 */
#include "game/workers/WorkerLevel.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void WorkerLevel::Describe(platform::TypeBuilder<WorkerLevel>& type) {
    type.Field("maxPaintInTank", &WorkerLevel::maxPaintInTank, 0.0f, 1000000.0f)
        .Field("paintAmountPerAction", &WorkerLevel::paintAmountPerAction, 0.0f, 1000000.0f)
        .Field("movingSpeed", &WorkerLevel::movingSpeed, 0.0f, 1000.0f)
        .Field("price", &WorkerLevel::price, 0, 1000000000)
        .Field("level", &WorkerLevel::level, 0, 1000);
}

}  // namespace game

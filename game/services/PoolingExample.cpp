/*
 * Spawns the copies on first activation and schedules their return to the pool; without a template
 * it logs an error and schedules nothing.
 */
#include "game/services/PoolingExample.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeInfo.h"

namespace game {

namespace {
constexpr float kCleanAfter = 2.0f;
}

void PoolingExample::Describe(platform::TypeBuilder<PoolingExample>& type) {
    type.Field("obj", &PoolingExample::obj)
        .Field("count", &PoolingExample::count, 0, 1000)
        .Operation("Clean", &PoolingExample::Clean);
}

void PoolingExample::OnFirstActive() {
    if (!obj) {
        platform::Log::Error("[services] the pooling example \"" + object().name() +
                             "\" has no template to spawn");
        return;
    }
    for (int i = 0; i < count; ++i)
        engine().pool().Spawn(obj, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Clean is scheduled by name, the one Describe registers it under.
    Invoke("Clean", kCleanAfter);
}

void PoolingExample::Clean() {
    // Clean can also be run as an operation, even with no template set.
    if (obj)
        engine().pool().RecycleAll(obj);
}

}  // namespace game

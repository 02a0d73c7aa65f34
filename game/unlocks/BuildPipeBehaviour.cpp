/*
 * Connects a pipe to the shared purchase steps: SpawnPipe swaps the zone for it, and
 * PurchaseCompleted celebrates the same object.
 */
#include "game/unlocks/BuildPipeBehaviour.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void BuildPipeBehaviour::Describe(platform::TypeBuilder<BuildPipeBehaviour>& type) {
    type.Inherit<PurchaseOutcome>()
        .Field("pipe", &BuildPipeBehaviour::pipe)
        .Operation("SpawnPipe", &BuildPipeBehaviour::SpawnPipe)
        .Operation("PurchaseCompleted", &BuildPipeBehaviour::PurchaseCompleted);
}

void BuildPipeBehaviour::SpawnPipe() {
    platform::SceneObject* built = pipe.get();
    SwapZone(built);
    // The filler's level colour joins here with the paint supply.
}

void BuildPipeBehaviour::PurchaseCompleted() {
    // Without a haptic there is no vibration; an empty `pipe` skips the pop, but the message and
    // the save still happen.
    Celebrate("Built a Pipe!", std::nullopt, pipe.get());
}

}  // namespace game

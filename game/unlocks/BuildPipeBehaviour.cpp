#include "game/unlocks/BuildPipeBehaviour.h"

#include "game/supply/DroppingFillerLiquid.h"
#include "platform/scene/SceneObject.h"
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
    if (!built)
        return;
    // A pipe template keeps the colour it was made with; the level's colour is the one to pour.
    if (DroppingFillerLiquid* filler = built->GetComponentInChildren<DroppingFillerLiquid>())
        filler->FindAndSetColor();
}

void BuildPipeBehaviour::PurchaseCompleted() {
    Celebrate("Built a Pipe!", std::nullopt, pipe.get());
}

}  // namespace game

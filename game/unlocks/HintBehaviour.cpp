#include "game/unlocks/HintBehaviour.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void HintBehaviour::Describe(platform::TypeBuilder<HintBehaviour>& type) {
    type.Field("nextHint", &HintBehaviour::nextHint).Operation("Activate", &HintBehaviour::Activate);
}

void HintBehaviour::Activate() {
    object().SetActive(true);
}

void HintBehaviour::OnTriggerEnter(platform::Collider& /*other*/) {
    PassNextHint();
}

void HintBehaviour::OnDestroyed() {
    PassNextHint();
}

void HintBehaviour::PassNextHint() {
    if (used_)
        return;
    used_ = true;
    // When the whole scene goes, the next marker goes with it: nothing to bring out then.
    if (HintBehaviour* next = nextHint.get(); next && !next->object().IsBeingDestroyed())
        next->Activate();
    if (!object().IsBeingDestroyed())
        world().Destroy(&object());
}

}  // namespace game

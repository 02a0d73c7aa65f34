#include "game/flow/FinishLine.h"

#include "game/flow/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void FinishLine::Describe(platform::TypeBuilder<FinishLine>&) {}

void FinishLine::OnTriggerEnter(platform::Collider& other) {
    // Two player colliders in one step: the component is removed only at the end of the frame,
    // so the flag is what keeps the second one out.
    if (used_ || !other.object().CompareTag("Player"))
        return;
    used_ = true;
    if (GameManager* manager = GameManager::instance.get())
        manager->Win();
    OnFinish();
    world().Destroy(this);
}

}  // namespace game

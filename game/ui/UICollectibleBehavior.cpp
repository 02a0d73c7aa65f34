/*
 * Starts a timer on first activation that ends by destroying the whole object, not just this
 * component.
 */
#include "game/ui/UICollectibleBehavior.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void UICollectibleBehavior::Describe(platform::TypeBuilder<UICollectibleBehavior>& type) {
    type.Field("deathTime", &UICollectibleBehavior::deathTime, 0.0f, 60.0f)
        .Operation("Die", &UICollectibleBehavior::Die);
}

void UICollectibleBehavior::OnFirstActive() {
    // "Die" is the name registered in Describe; a negative deathTime counts as zero.
    Invoke("Die", std::max(deathTime, 0.0f));
}

void UICollectibleBehavior::Die() {
    world().Destroy(&object());
}

}  // namespace game

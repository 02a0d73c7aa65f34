/*
 * Filters trigger entries by tag and, with once set, lets just the first match through to onEnter.
 */
#include "game/services/TriggerEvent.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void TriggerEvent::Describe(platform::TypeBuilder<TriggerEvent>& type) {
    type.Field("tag", &TriggerEvent::tag)
        .Field("once", &TriggerEvent::once)
        .Field("onEnter", &TriggerEvent::onEnter);
}

void TriggerEvent::OnTriggerEnter(platform::Collider& other) {
    if ((once && used_) || !other.object().CompareTag(tag))
        return;
    // Set before the calls run, so an entry they cause in turn already counts as a repeat.
    used_ = true;
    onEnter.Invoke();
}

}  // namespace game

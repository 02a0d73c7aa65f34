/*
 * Exposes the area's fields to the content; the event itself is fired by AreaInteraction::Touch.
 */
#include "game/unlocks/InteractableArea.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void InteractableArea::Describe(platform::TypeBuilder<InteractableArea>& type) {
    type.Field("isOnlyForPlayer", &InteractableArea::isOnlyForPlayer)
        .Field("onInteraction", &InteractableArea::onInteraction);
}

}  // namespace game

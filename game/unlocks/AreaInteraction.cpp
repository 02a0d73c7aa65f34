/*
 * Turns physics trigger callbacks into area events. Entering and staying both go through Touch,
 * which fires the area's event, while leaving looks for a station on the same object and closes
 * it.
 */
#include "game/unlocks/AreaInteraction.h"

#include "game/painting/Player.h"
#include "game/unlocks/InteractableArea.h"
#include "game/unlocks/UpgradeAreaBehavior.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void AreaInteraction::Describe(platform::TypeBuilder<AreaInteraction>& type) {
    type.Field("isPlayer", &AreaInteraction::isPlayer);
}

void AreaInteraction::OnFirstActive() {
    // The presence of a Player component decides, replacing any value the content gave isPlayer.
    player = object().GetComponent<Player>();
    isPlayer = static_cast<bool>(player);
}

// The step it enters counts as one of the steps it stands there.
void AreaInteraction::OnTriggerEnter(platform::Collider& other) {
    Touch(other);
}

void AreaInteraction::OnTriggerStay(platform::Collider& other) {
    Touch(other);
}

void AreaInteraction::Touch(platform::Collider& other) {
    platform::SceneObject& spot = other.object();
    if (!spot.CompareTag("InteractableArea"))
        return;
    // The event repeats with each step, so a receiver that must act once needs its own guard, as
    // UpgradeAreaBehavior::Interact has in canInteract.
    InteractableArea* area = spot.GetComponent<InteractableArea>();
    if (area && (!area->isOnlyForPlayer || isPlayer))
        area->onInteraction.Invoke();
}

void AreaInteraction::OnTriggerLeave(platform::Collider& other) {
    // Whoever walks out of an open station closes it.
    platform::SceneObject& spot = other.object();
    if (!spot.CompareTag("InteractableArea"))
        return;
    UpgradeAreaBehavior* station = spot.GetComponent<UpgradeAreaBehavior>();
    // canInteract also stays false during the grace period, so leaving then calls Exit again and
    // restarts that period.
    if (station && !station->canInteract)
        station->Exit(kExitGraceSeconds);
}

}  // namespace game

/*
 * Swaps the old base for the larger one and keeps the new colliders off for a short time. Activate
 * gathers them into `colliders` and disables them; the delayed EnableBaseColliders works from that
 * same list.
 */
#include "game/unlocks/UpgradeBaseBehavior.h"

#include "platform/scene/TypeInfo.h"

namespace game {
namespace {

// The colliders of `object` and of its active descendants.
void CollectColliders(const platform::SceneObject& object,
                      std::vector<platform::Handle<platform::Collider>>& out) {
    for (platform::Collider* collider : object.GetComponents<platform::Collider>())
        out.emplace_back(collider);
    for (const platform::SceneObject* child : object.children()) {
        // An inactive child is skipped with its whole subtree, so colliders below it are neither
        // disabled nor enabled later.
        if (child->activeSelf())
            CollectColliders(*child, out);
    }
}

}  // namespace

void UpgradeBaseBehavior::Describe(platform::TypeBuilder<UpgradeBaseBehavior>& type) {
    type.Inherit<PurchaseOutcome>()
        .Field("upgradeArea", &UpgradeBaseBehavior::upgradeArea)
        .Field("currentArea", &UpgradeBaseBehavior::currentArea)
        .Operation("Activate", &UpgradeBaseBehavior::Activate)
        .Operation("PurchaseCompleted", &UpgradeBaseBehavior::PurchaseCompleted)
        .Operation("EnableBaseColliders", &UpgradeBaseBehavior::EnableBaseColliders);
}

void UpgradeBaseBehavior::Activate() {
    platform::SceneObject* larger = upgradeArea.get();
    SwapZone(larger);
    if (platform::SceneObject* old = currentArea.get())
        old->SetActive(false);
    // Emptied first, so a repeated Activate does not keep handles from the earlier run.
    colliders.clear();
    if (larger)
        CollectColliders(*larger, colliders);
    // These handles were filled just above and are used directly. EnableBaseColliders tests each
    // one, since a collider can be destroyed during the 0.2 s wait.
    for (const auto& collider : colliders)
        collider->SetEnabled(false);
    Invoke("EnableBaseColliders", kCollidersDelay);
}

void UpgradeBaseBehavior::EnableBaseColliders() {
    for (const auto& collider : colliders) {
        if (platform::Collider* c = collider.get())
            c->SetEnabled(true);
    }
}

void UpgradeBaseBehavior::PurchaseCompleted() {
    // With no object to pop, the larger base stands at its full size from the start.
    Celebrate("Base upgraded!", HapticTypes::MediumImpact, nullptr);
}

}  // namespace game

/*
 * Runs a station around one flag, canInteract. Interact clears it, turns the camera, stops the
 * painter and schedules OpenPanel; Exit reverses those steps and schedules EnableInteraction,
 * which sets the flag again. The delayed steps are started by the same names that Describe
 * registers, so the two must be renamed together.
 */
#include "game/unlocks/UpgradeAreaBehavior.h"

#include "game/flow/GameManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

namespace {

void FollowWith(platform::SceneObject* target) {
    GameManager* manager = GameManager::instance.get();
    if (!manager)
        return;
    if (FixedCamFollow* camera = manager->camBehavior.get())
        camera->SetNewTarget(target);
}

}  // namespace

void UpgradeAreaBehavior::Describe(platform::TypeBuilder<UpgradeAreaBehavior>& type) {
    type.Field("canInteract", &UpgradeAreaBehavior::canInteract)
        .Field("zoomPoint", &UpgradeAreaBehavior::zoomPoint)
        .Field("offerPanel", &UpgradeAreaBehavior::offerPanel)
        .Operation("Interact", &UpgradeAreaBehavior::Interact)
        .Operation("Exit", &UpgradeAreaBehavior::Exit)
        .Operation("EnableInteraction", &UpgradeAreaBehavior::EnableInteraction)
        .Operation("OpenPanel", &UpgradeAreaBehavior::OpenPanel);
}

void UpgradeAreaBehavior::Interact() {
    if (!canInteract)
        return;
    // Cleared at once because Interact is called again at each physics step the painter stands
    // here; otherwise each call would schedule another OpenPanel.
    canInteract = false;
    if (zoomPoint)
        FollowWith(zoomPoint.get());
    if (GameManager* manager = GameManager::instance.get())
        manager->PlayerMovement(false);
    Invoke("OpenPanel", kOpenDelaySeconds);
}

void UpgradeAreaBehavior::OpenPanel() {
    if (offerPanel)
        offerPanel->SetActive(true);
}

void UpgradeAreaBehavior::Exit(float time) {
    // A panel that has not opened yet stays closed.
    CancelInvoke();
    // Has to follow CancelInvoke, which would drop this call too. When Exit is called twice, only
    // the later grace period counts.
    Invoke("EnableInteraction", time);
    // Without a GameManager the camera and painter are left alone, but the station still re-arms
    // and the panel closes.
    if (GameManager* manager = GameManager::instance.get()) {
        if (Player* painter = manager->player.get())
            FollowWith(&painter->object());
        manager->PlayerMovement(true);
    }
    if (offerPanel)
        offerPanel->SetActive(false);
}

void UpgradeAreaBehavior::EnableInteraction() {
    canInteract = true;
}

}  // namespace game

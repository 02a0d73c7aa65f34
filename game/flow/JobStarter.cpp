/*
 * Runs the hand-off as a chain of delayed steps, where each step schedules the next: StartJob,
 * ActivateTruck, FadeOut, StartNewLevel. The strings given to Invoke match the operation names
 * registered in Describe, so a step must be renamed in both places.
 */
#include "game/flow/JobStarter.h"

#include "game/flow/FadeMaster.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void JobStarter::Describe(platform::TypeBuilder<JobStarter>& type) {
    type.Field("player", &JobStarter::player)
        .Operation("StartJob", &JobStarter::StartJob)
        .Operation("ActivateTruck", &JobStarter::ActivateTruck)
        .Operation("FadeOut", &JobStarter::FadeOut)
        .Operation("StartNewLevel", &JobStarter::StartNewLevel);
}

void JobStarter::OnFirstActive() {
    // Looked up before StartJob detaches this object, because the truck is no longer among its
    // parents afterwards.
    truckFollower_ = object().GetComponentInParent<BezierFollower>();
}

void JobStarter::StartJob() {
    if (used_)
        return;
    used_ = true;
    platform::Log::Info("Starting the next level...");
    if (Player* painter = player.get())
        painter->object().SetActive(false);
    // The starter stays behind when the truck leaves.
    object().SetParent(nullptr);
    Invoke("ActivateTruck", kTruckDelay);
}

void JobStarter::ActivateTruck() {
    BezierFollower* truck = truckFollower_.get();
    // Without a truck the chain ends here, with neither fade nor load.
    if (!truck)
        return;
    truck->StartFollow();
    Invoke("FadeOut", kFadeDelay);
}

void JobStarter::FadeOut() {
    if (FadeMaster* fade = FadeMaster::instance.get())
        fade->FadeOut();
    // The load comes 1.0 + 0.8 + 0.8 = 2.6 seconds after StartJob.
    Invoke("StartNewLevel", kLoadDelay);
}

void JobStarter::StartNewLevel() {
    if (LevelManager* levels = LevelManager::Instance.get()) {
        levels->LoadPaintScene();
    } else {
        engine().scenes().LoadScene(LevelManager::kFirstPaintScene);
    }
}

}  // namespace game

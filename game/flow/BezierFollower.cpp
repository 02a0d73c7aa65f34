/*
 * Passes followSpeed and a forward look direction to a path walker, either at first activation
 * when followOnStart is set or when StartFollow is called; nothing here moves the object itself.
 */
#include "game/flow/BezierFollower.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void BezierFollower::Describe(platform::TypeBuilder<BezierFollower>& type) {
    type.Field("followOnStart", &BezierFollower::followOnStart)
        .Field("followSpeed", &BezierFollower::followSpeed, 0.0f, 1000.0f)
        .Field("walker", &BezierFollower::walker)
        .Operation("StartFollow", &BezierFollower::StartFollow);
}

void BezierFollower::OnFirstActive() {
    if (followOnStart)
        StartFollow();
}

void BezierFollower::StartFollow() {
    isFollowing_ = true;
    platform::BezierWalker* path = walker.get();
    if (!path) {
        platform::Log::Warning("[flow] " + object().name() + " has no path walker to follow");
        return;
    }
    // followSpeed is copied only here, so changing it later takes another StartFollow to reach the
    // walker.
    path->speed = followSpeed;
    path->lookAt = platform::PathLookAt::Forward;
}

}  // namespace game

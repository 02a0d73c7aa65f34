/*
 * Compares the object's position with that of the last active physics step and turns the puppet
 * part of the way towards the difference, ignoring height.
 */
#include "game/camera/ChildPuppet.h"

#include <glm/geometric.hpp>

#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void ChildPuppet::Describe(platform::TypeBuilder<ChildPuppet>& type) {
    type.Field("puppet", &ChildPuppet::puppet)
        .Field("rotationLerpCo", &ChildPuppet::rotationLerpCo, 0.0f, 1.0f)
        .Operation("ActivatePuppet", &ChildPuppet::ActivatePuppet)
        .Operation("InactivatePuppet", &ChildPuppet::InactivatePuppet);
}

void ChildPuppet::OnCreated() {
    lastPos = object().position();
}

void ChildPuppet::ActivatePuppet() {
    puppetActive = true;
}

void ChildPuppet::InactivatePuppet() {
    puppetActive = false;
}

void ChildPuppet::OnPhysicsStep() {
    if (!puppetActive)
        return;
    const glm::vec3 now = object().position();
    glm::vec3 travel = now - lastPos;
    travel.y = 0.0f;
    // Stored before the length test, so short steps are dropped rather than added up.
    lastPos = now;
    if (glm::dot(travel, travel) < kMinSquaredTravel || !puppet)
        return;
    const glm::quat facing = platform::math::LookRotation(travel);
    // At 0.9 a remaining turn of 90 degrees shrinks to 9 after one step and 0.9 after two.
    puppet->SetRotation(platform::math::Slerp(puppet->rotation(), facing, rotationLerpCo));
}

}  // namespace game

#include "platform/engine/DrawInterpolation.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

glm::mat4 Frame(const glm::vec3& position, const glm::quat& rotation) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}

}  // namespace

void DrawInterpolation::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled)
        Clear();
}

void DrawInterpolation::Clear() {
    tracks_.clear();
    corrections_.clear();
}

void DrawInterpolation::BeforeStep(const World& world) {
    if (!enabled_)
        return;
    // Made afresh each step, so an object that is gone never lends its pose to a new one.
    tracks_.clear();
    for (const auto& owned : world.objects()) {
        const SceneObject& object = *owned;
        if (object.parent() != nullptr)
            continue;
        Track& track = tracks_[&object];
        track.before = Pose{object.position(), object.rotation()};
        track.stepped = false;
    }
}

void DrawInterpolation::AfterStep(const World& world) {
    if (!enabled_)
        return;
    for (const auto& owned : world.objects()) {
        const SceneObject& object = *owned;
        if (object.parent() != nullptr)
            continue;
        auto found = tracks_.find(&object);
        if (found == tracks_.end())
            continue;  // made during the step: no pose before it
        found->second.after = Pose{object.position(), object.rotation()};
        found->second.stepped = true;
    }
}

void DrawInterpolation::EndFrame(const World& world, float fraction) {
    corrections_.clear();
    if (!enabled_)
        return;
    const float t = glm::clamp(fraction, 0.0f, 1.0f);
    // Walks the objects alive now: one destroyed since the step has a track but no object.
    for (const auto& owned : world.objects()) {
        const SceneObject* object = owned.get();
        if (object->parent() != nullptr)
            continue;
        auto found = tracks_.find(object);
        if (found == tracks_.end() || !found->second.stepped)
            continue;
        const Track& track = found->second;
        const Pose& a = track.before;
        const Pose& b = track.after;
        if (a.position == b.position && a.rotation == b.rotation)
            continue;
        if (glm::distance(a.position, b.position) > kTeleportDistance)
            continue;
        const glm::vec3 position = glm::mix(a.position, b.position, t);
        const glm::quat rotation = glm::slerp(a.rotation, b.rotation, t);
        // Drawn where the step's poses say; a move made outside the step since then rides along.
        corrections_[object] =
            Frame(position, rotation) * glm::inverse(Frame(object->position(), object->rotation()));
    }
}

const glm::mat4* DrawInterpolation::CorrectionFor(const SceneObject& object) const {
    if (corrections_.empty())
        return nullptr;
    const SceneObject* top = &object;
    while (top->parent() != nullptr)
        top = top->parent();
    auto found = corrections_.find(top);
    return found == corrections_.end() ? nullptr : &found->second;
}

}  // namespace platform

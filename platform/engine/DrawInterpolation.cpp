#include "platform/engine/DrawInterpolation.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

glm::mat4 Frame(const glm::vec3& position, const glm::quat& rotation) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}

// Both lists are sorted by object and searched by it.
constexpr auto kByObject = [](const auto& entry, const SceneObject* object) { return entry.first < object; };
constexpr auto kInObjectOrder = [](const auto& a, const auto& b) { return a.first < b.first; };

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
        tracks_.emplace_back(&object, Track{Pose{object.position(), object.rotation()}, Pose{}, false});
    }
    std::sort(tracks_.begin(), tracks_.end(), kInObjectOrder);
}

DrawInterpolation::Track* DrawInterpolation::FindTrack(const SceneObject* object) {
    auto found = std::lower_bound(tracks_.begin(), tracks_.end(), object, kByObject);
    return found != tracks_.end() && found->first == object ? &found->second : nullptr;
}

void DrawInterpolation::AfterStep(const World& world) {
    if (!enabled_)
        return;
    for (const auto& owned : world.objects()) {
        const SceneObject& object = *owned;
        if (object.parent() != nullptr)
            continue;
        Track* track = FindTrack(&object);
        if (!track)
            continue;  // made during the step: no pose before it
        track->after = Pose{object.position(), object.rotation()};
        track->stepped = true;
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
        const Track* track = FindTrack(object);
        if (!track || !track->stepped)
            continue;
        const Pose& a = track->before;
        const Pose& b = track->after;
        if (a.position == b.position && a.rotation == b.rotation)
            continue;
        if (glm::distance(a.position, b.position) > kTeleportDistance)
            continue;
        const glm::vec3 position = glm::mix(a.position, b.position, t);
        const glm::quat rotation = glm::slerp(a.rotation, b.rotation, t);
        // Drawn where the step's poses say; a move made outside the step since then rides along.
        corrections_.emplace_back(
            object, Frame(position, rotation) * glm::inverse(Frame(object->position(), object->rotation())));
    }
    std::sort(corrections_.begin(), corrections_.end(), kInObjectOrder);
}

const glm::mat4* DrawInterpolation::CorrectionFor(const SceneObject& object) const {
    if (corrections_.empty())
        return nullptr;
    const SceneObject* top = &object;
    while (top->parent() != nullptr)
        top = top->parent();
    auto found = std::lower_bound(corrections_.begin(), corrections_.end(), top, kByObject);
    return found != corrections_.end() && found->first == top ? &found->second : nullptr;
}

}  // namespace platform

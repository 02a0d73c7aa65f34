/*
 * Composes, inverts and compares scale-free poses, and detects changes in an object's line of
 * parents. Capture records the local transforms from the object up to its root; a later Compare
 * walks the same way and reports what differs.
 */
#include "platform/physics/TransformChain.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/PhysicsShapes.h"
#include "platform/scene/SceneObject.h"

namespace platform::physics_detail {

Pose operator*(const Pose& a, const Pose& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}

// The translation is turned by the inverse rotation too, so that Inverse(p) * p gives the
// identity.
Pose Inverse(const Pose& pose) {
    const glm::quat inverse = glm::inverse(pose.rotation);
    return {inverse * -pose.position, inverse};
}

bool Near(const Pose& a, const Pose& b) {
    constexpr float kEpsilon = 1e-6f;
    const glm::vec3 d = a.position - b.position;
    // The absolute value is needed because q and -q are the same rotation, with a dot product near
    // -1.
    return glm::dot(d, d) < kEpsilon * kEpsilon &&
           std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - kEpsilon;
}

ChainChange Compare(const SceneObject& object, const Chain& chain) {
    ChainChange change = ChainChange::None;
    std::size_t i = 0;
    for (const SceneObject* at = &object; at; at = at->parent(), ++i) {
        if (i == chain.size() || chain[i].object != at)
            return ChainChange::Reparented;
        const ChainLink& link = chain[i];
        // A move does not end the walk: a changed parent higher up must still win over Moved.
        if (!SameBits(link.position, at->localPosition()) || !SameBits(link.rotation, at->localRotation()) ||
            !SameBits(link.scale, at->localScale()))
            change = ChainChange::Moved;
    }
    // Links left over mean the object's line of parents got shorter.
    return i == chain.size() ? change : ChainChange::Reparented;
}

void Capture(const SceneObject& object, Chain& chain) {
    chain.clear();
    for (const SceneObject* at = &object; at; at = at->parent())
        chain.push_back({at, at->localPosition(), at->localRotation(), at->localScale()});
}

std::string PathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* at = object.parent(); at; at = at->parent())
        path = at->name() + "/" + path;
    return path;
}

}  // namespace platform::physics_detail

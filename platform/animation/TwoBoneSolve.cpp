/*
 * Works out two-bone poses and direction-to-direction rotations from plain vectors, holding no
 * state. SolveTwoBone splits the problem into a direction along the target line and a bend
 * direction at right angles to it, then places the elbow with the law of cosines. Lengths up to
 * kTiny count as zero throughout, which keeps the divisions and normalisations defined.
 */
#include "platform/animation/TwoBoneSolve.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace platform::ik {
namespace {

constexpr float kTiny = 1e-6f;

// Any unit vector at right angles to the unit vector `axis`.
glm::vec3 Perpendicular(const glm::vec3& axis) {
    // The helper axis must not be nearly parallel to `axis`, or the cross product would shrink to
    // nothing; x replaces y once |axis.y| reaches 0.9.
    const glm::vec3 other =
        std::abs(axis.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::normalize(glm::cross(axis, other));
}

}  // namespace

TwoBonePose SolveTwoBone(const glm::vec3& shoulder, float upper, float lower, const glm::vec3& target,
                         const glm::vec3& pole) {
    upper = std::max(upper, 0.0f);
    lower = std::max(lower, 0.0f);
    const glm::vec3 toTarget = target - shoulder;
    const float distance = glm::length(toTarget);
    glm::vec3 toPole = pole - shoulder;
    // A target on the shoulder gives no line: reach along the pole instead.
    glm::vec3 along;
    if (distance > kTiny)
        along = toTarget / distance;
    else if (glm::length(toPole) > kTiny)
        along = glm::normalize(toPole);
    else
        along = glm::vec3(0.0f, -1.0f, 0.0f);

    // The part of the pole direction at right angles to the target line; a pole on that line
    // leaves nothing.
    glm::vec3 bend = toPole - along * glm::dot(toPole, along);
    bend = glm::length(bend) > kTiny ? glm::normalize(bend) : Perpendicular(along);

    const float longest = upper + lower;
    const float shortest = std::abs(upper - lower);
    TwoBonePose pose;
    pose.reached = distance <= longest + 1e-4f && distance >= shortest - 1e-4f;
    // Bones of 3 and 4 reach from 1 to 7: a target at 10 puts the hand at 7, one at 0.5 puts it at
    // 1.
    const float reach = std::clamp(distance, shortest, longest);
    pose.hand = shoulder + along * reach;
    if (upper <= kTiny || reach <= kTiny) {
        // No upper bone, or a fold onto the shoulder: the elbow sits where the bones meet.
        pose.elbow = shoulder + (reach <= kTiny ? bend * upper : glm::vec3(0.0f));
        return pose;
    }
    // The law of cosines at the shoulder.
    const float cosine =
        std::clamp((upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach), -1.0f, 1.0f);
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    pose.elbow = shoulder + along * (upper * cosine) + bend * (upper * sine);
    return pose;
}

glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength <= kTiny || toLength <= kTiny)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float cosine = glm::dot(a, b);
    // Opposite directions have a zero cross product and so no axis of their own.
    if (cosine < -1.0f + 1e-6f)
        return glm::angleAxis(3.14159265f, Perpendicular(a));
    // Half-way quaternion: (1 + cos, a x b), normalised.
    const glm::vec3 axis = glm::cross(a, b);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

glm::quat LimitAngle(const glm::quat& rotation, float maxDegrees) {
    // q and -q are the same rotation; w >= 0 picks the one that turns by at most 180 degrees.
    glm::quat q = rotation.w < 0.0f ? -rotation : rotation;
    const float angle = 2.0f * std::acos(std::clamp(q.w, -1.0f, 1.0f));
    const float limit = glm::radians(std::max(maxDegrees, 0.0f));
    if (angle <= limit)
        return q;
    const glm::vec3 axis(q.x, q.y, q.z);
    const float length = glm::length(axis);
    if (length <= kTiny)
        return q;
    return glm::angleAxis(limit, axis / length);
}

}  // namespace platform::ik

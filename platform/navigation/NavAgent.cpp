#include "platform/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

namespace {

// A destination that moves less than this share of its distance (within the bounds) keeps
// the current path: a house owner chasing a running player re-plans every few steps when far
// and every step only when close, where the path is short and cheap.
constexpr float kReplanShare = 0.1f;
constexpr float kReplanMin = 0.05f;
constexpr float kReplanMax = 1.0f;
constexpr float kCornerReach = 0.05f;   // a corner this close (across the ground) counts as passed
constexpr float kStrayDistance = 1.0f;  // pushed this far off its path, the agent plans again
constexpr float kArrived = 0.001f;

float Across(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

float AcrossToSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec2 ab(b.x - a.x, b.z - a.z);
    const glm::vec2 ap(p.x - a.x, p.z - a.z);
    const float lengthSquared = glm::dot(ab, ab);
    const float t = lengthSquared > 1e-12f ? std::clamp(glm::dot(ap, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

// The highest speed from which slowing by at most acceleration × step each step ends exactly
// `left` ahead: speeds k·d, (k−1)·d, ..., d, 0 for the smallest k with d ≤ acceleration × step.
// (The continuous curve, sqrt(2·a·left), leaves a hard stop at the end of a stepped approach.)
float BrakingSpeed(float left, float acceleration, float step) {
    if (step <= 0.0f)
        return std::sqrt(2.0f * acceleration * left);
    const float unit = acceleration * step * step;
    if (unit <= 0.0f)
        return 0.0f;
    const float steps = std::ceil((std::sqrt(1.0f + 8.0f * left / unit) - 1.0f) * 0.5f);
    return steps > 0.0f ? 2.0f * left / (step * (steps + 1.0f)) : 0.0f;
}

}  // namespace

void NavAgent::Describe(TypeBuilder<NavAgent>& type) {
    type.Field("speed", &NavAgent::speed, 0.0f, 1000.0f)
        .Field("acceleration", &NavAgent::acceleration, 0.0f, 10000.0f)
        .Field("angularSpeed", &NavAgent::angularSpeed, 0.0f, 100000.0f)
        .Field("stoppingDistance", &NavAgent::stoppingDistance, 0.0f, 10000.0f)
        .Field("radius", &NavAgent::radius, 0.0f, 1000.0f)
        .Field("height", &NavAgent::height, 0.0f, 1000.0f)
        .Field("updatePosition", &NavAgent::updatePosition)
        .Field("updateRotation", &NavAgent::updateRotation);
}

NavAgent::~NavAgent() {
    if (navigation_)
        navigation_->RemoveAgent(*this);
}

void NavAgent::OnEnabled() {
    navigation_ = &engine().navigation();
    navigation_->AddAgent(*this);
}

void NavAgent::OnDisabled() {
    if (navigation_)
        navigation_->RemoveAgent(*this);
    navigation_ = nullptr;
    ResetPath();
}

bool NavAgent::SetDestination(const glm::vec3& destination) {
    destination_ = destination;
    hasDestination_ = true;
    if (!navigation_)
        return false;  // a disabled agent does not plan
    const glm::vec3 position = object().position();
    if (planned_ && !replan_ && glm::length(destination - plannedFor_) <= ReplanDistance(position))
        return hasPath();
    return Plan(position);
}

glm::vec3 NavAgent::destination() const {
    return hasDestination_ ? destination_ : object().position();
}

glm::vec3 NavAgent::steeringTarget() const {
    return corners_.empty() ? object().position() : corners_[corner_];
}

void NavAgent::ResetPath() {
    corners_.clear();
    corner_ = 0;
    velocity_ = glm::vec3(0.0f);
    remaining_ = 0.0f;
    hasDestination_ = false;
    planned_ = false;
    replan_ = false;
}

void NavAgent::Warp(const glm::vec3& position) {
    object().SetPosition(position);
    ResetPath();
}

void NavAgent::MeshChanged() {
    corners_.clear();
    corner_ = 0;
    velocity_ = glm::vec3(0.0f);
    remaining_ = 0.0f;
    replan_ = hasDestination_;
}

float NavAgent::ReplanDistance(const glm::vec3& position) const {
    return std::clamp(kReplanShare * glm::length(plannedFor_ - position), kReplanMin, kReplanMax);
}

float NavAgent::RemainingFrom(const glm::vec3& onMesh) const {
    if (corners_.empty())
        return 0.0f;
    float total = Across(corners_[corner_] - onMesh);
    for (std::size_t i = corner_ + 1; i < corners_.size(); ++i)
        total += glm::length(corners_[i] - corners_[i - 1]);
    return total;
}

bool NavAgent::Plan(const glm::vec3& position) {
    ++planCount_;
    planned_ = true;
    replan_ = false;
    plannedFor_ = destination_;
    corner_ = 0;
    if (!navigation_->FindPath(position, destination_, corners_)) {
        corners_.clear();
        velocity_ = glm::vec3(0.0f);
        remaining_ = 0.0f;
        if (!navigation_->HasMesh())
            navigation_->NoteAgentWithoutMesh(*this);
        return false;
    }
    // The pivot may sit above the floor (a capsule's centre): steer with the point below it.
    baseOffset_ = position.y - corners_.front().y;
    corner_ = corners_.size() > 1 ? 1 : 0;
    remaining_ = RemainingFrom(position - math::kUp * baseOffset_);
    return true;
}

void NavAgent::Step(float deltaTime) {
    if (corners_.empty() && !replan_) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    const glm::vec3 position = object().position();
    if (replan_ && !Plan(position))
        return;
    glm::vec3 onMesh = position - math::kUp * baseOffset_;
    if (corner_ > 0 && AcrossToSegment(corners_[corner_ - 1], corners_[corner_], onMesh) > kStrayDistance) {
        if (!Plan(position))
            return;
        onMesh = position - math::kUp * baseOffset_;
    }

    const float reach = std::max(kCornerReach, glm::length(velocity_) * deltaTime);
    while (corner_ + 1 < corners_.size() && Across(corners_[corner_] - onMesh) <= reach)
        ++corner_;
    remaining_ = RemainingFrom(onMesh);
    float left = remaining_ - stoppingDistance;
    // The path is used up but the destination has moved a little since it was planned.
    if (left <= kArrived && glm::length(destination_ - plannedFor_) > kArrived) {
        if (!Plan(position))
            return;
        onMesh = position - math::kUp * baseOffset_;
        left = remaining_ - stoppingDistance;
    }
    const glm::vec3 toCorner = corners_[corner_] - onMesh;
    const float distance = glm::length(toCorner);
    if (left <= kArrived || distance <= 1e-6f) {
        velocity_ = glm::vec3(0.0f);
        return;
    }

    // Speed up towards `speed`, brake so as to stop at the stopping distance, and never take a
    // step past it.
    const float rate = std::max(acceleration, 0.0f);
    float next = math::MoveTowards(glm::length(velocity_),
                                   std::min(speed, BrakingSpeed(left, rate, deltaTime)), rate * deltaTime);
    if (deltaTime > 0.0f)
        next = std::min(next, left / deltaTime);
    velocity_ = toCorner / distance * next;

    if (updatePosition)
        object().SetPosition(position + velocity_ * deltaTime);
    if (updateRotation)
        Turn(deltaTime);
}

void NavAgent::Turn(float deltaTime) {
    const glm::vec3 heading(velocity_.x, 0.0f, velocity_.z);
    if (glm::length(heading) < 0.01f)
        return;
    const glm::quat current = object().rotation();
    const glm::quat target = math::LookRotation(heading);
    const float angle = math::Angle(current, target);
    const float step = angularSpeed * deltaTime;
    object().SetRotation(angle <= step ? target : math::Slerp(current, target, step / angle));
}

}  // namespace platform

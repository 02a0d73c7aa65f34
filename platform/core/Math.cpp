/*
 * Builds, converts and blends rotations, and moves values towards a target over time. Euler and
 * EulerAngles are a pair that must keep the same axis order, y * x * z, or angles stop surviving a
 * round trip. The functions keep no state: a spring's velocity belongs to the caller, who passes
 * the same variable to SmoothDamp each frame.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform::math {

glm::quat Euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, kRight);
    const glm::quat qy = glm::angleAxis(r.y, kUp);
    const glm::quat qz = glm::angleAxis(r.z, kForward);
    // The rightmost factor acts first, so z is applied before x and x before y.
    return glm::normalize(qy * qx * qz);
}

glm::quat Euler(float x, float y, float z) {
    return Euler(glm::vec3(x, y, z));
}

glm::vec3 EulerAngles(const glm::quat& q) {
    // Inverse of R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[column][row]
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // For this order m[2][1] is -sin(x); the clamp stops rounding just past 1 from making asin
    // return NaN.
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Near x = 90 or -90 degrees, y and z turn about the same line and cos(x) is too small to
    // separate them, so z stays 0.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all the turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        d = std::fmod(d, 360.0f);
        if (d < 0.0f)
            d += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0. An
        // ordinary -30 becomes 330 above.
        if (d >= 360.0f)
            d -= 360.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

// The axis may have any length except zero, which cannot be normalized.
glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = forward / length;
    glm::vec3 r = glm::cross(up, f);
    // For forward = +y and up = +y the first cross product is zero. Crossing kRight with f gives
    // +z, and crossing f with that gives +x as the right axis. kForward takes over when f is close
    // to the x axis.
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: any right axis will do.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) {
    return glm::normalize(glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f)));
}

glm::vec3 Lerp(const glm::vec3& from, const glm::vec3& to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos in range.
    // Identity against a 90 degree turn gives 0.707, acos gives 45 degrees, and doubling gives 90.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling exp. With smoothTime 0.5 and deltaTime 0.1, omega is 4,
    // x is 0.4 and decay about 0.67; going from 0 to 1 at rest, the result is about 0.06 and
    // velocity about 1.07.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = clampedTarget + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = glm::length(change);
    // Shortens the whole vector, so the speed limit does not bend the direction of travel.
    if (length > maxChange)
        change *= maxChange / length;
    const glm::vec3 clampedTarget = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = clampedTarget + (change + temp) * decay;
    // A positive dot product means the result lies beyond the target as seen from current.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test also prevents a division by zero when maxDelta is negative.
    if (distance <= maxDelta || distance == 0.0f)
        return target;
    return current + delta / distance * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace platform::math

/*
 * Stateless vector helpers; the two random functions differ just in the unit vector they draw and
 * share Offset for scaling and placing it.
 */
#include "game/services/VectorUtil.h"

#include <glm/geometric.hpp>

#include "platform/core/Random.h"

namespace game::VectorUtil {

namespace {

// Scales unit by radius and adds it to point; with xzPlane the y part of the draw is discarded,
// not redistributed over x and z.
glm::vec3 Offset(const glm::vec3& point, const glm::vec3& unit, float radius, bool xzPlane) {
    return {point.x + unit.x * radius, xzPlane ? point.y : point.y + unit.y * radius,
            point.z + unit.z * radius};
}

}  // namespace

glm::vec3 OnlyXZ(const glm::vec3& point) {
    return {point.x, 0.0f, point.z};
}
glm::vec3 OnlyXY(const glm::vec3& point) {
    return {point.x, point.y, 0.0f};
}
glm::vec3 OnlyYZ(const glm::vec3& point) {
    return {0.0f, point.y, point.z};
}

glm::vec3 CombineXZAndY(const glm::vec3& first, const glm::vec3& second) {
    return {first.x, second.y, first.z};
}

float DistanceXZ(const glm::vec3& first, const glm::vec3& second) {
    return glm::distance(OnlyXZ(first), OnlyXZ(second));
}

// Saves the square root, so compare it with a squared limit: points 3 and 4 apart on x and z give
// 25, not 5.
float SquareDistanceXZ(const glm::vec3& first, const glm::vec3& second) {
    const float dx = first.x - second.x;
    const float dz = first.z - second.z;
    return dx * dx + dz * dz;
}

// With xzPlane the ball is flattened onto the disc, so points gather towards the centre instead of
// spreading evenly.
glm::vec3 GetRandomPointInCircle(const glm::vec3& point, float radius, bool xzPlane) {
    return Offset(point, platform::Random::InsideUnitSphere(), radius, xzPlane);
}

glm::vec3 GetRandomPointOnCircle(const glm::vec3& point, float radius, bool xzPlane) {
    return Offset(point, platform::Random::OnUnitSphere(), radius, xzPlane);
}

}  // namespace game::VectorUtil

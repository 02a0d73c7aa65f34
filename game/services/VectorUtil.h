#pragma once
// Vectors projected onto the planes of the world, ground-plane distances (y is up) and random
// points around a centre.

#include <glm/vec3.hpp>

namespace game::VectorUtil {

glm::vec3 OnlyXZ(const glm::vec3& point);
glm::vec3 OnlyXY(const glm::vec3& point);
glm::vec3 OnlyYZ(const glm::vec3& point);
// (first.x, second.y, first.z)
glm::vec3 CombineXZAndY(const glm::vec3& first, const glm::vec3& second);

// Distances in the ground plane: heights are ignored.
float DistanceXZ(const glm::vec3& first, const glm::vec3& second);
float SquareDistanceXZ(const glm::vec3& first, const glm::vec3& second);

// A point drawn uniformly inside the ball of `radius` around `point` (shared generator). With
// xzPlane the height offset is dropped, so the result keeps point.y.
glm::vec3 GetRandomPointInCircle(const glm::vec3& point, float radius, bool xzPlane);
// As above with the offset drawn on the sphere of `radius`. With xzPlane the height offset is
// dropped after the draw, so the result lies anywhere in the horizontal disc, not only on its rim.
glm::vec3 GetRandomPointOnCircle(const glm::vec3& point, float radius, bool xzPlane);

}  // namespace game::VectorUtil

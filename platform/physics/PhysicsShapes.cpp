/*
 * Turns a collider's own values and its object's scale into a shape in world units, and that into
 * a Bullet shape. Scale does all the checking: it takes absolute sizes, raises what is too small
 * and keeps the first problem for the caller to log. MakeShape only picks the Bullet class, so it
 * relies on the ranges Scale has set. SameScale tells a real resize from rounding noise before a
 * shape is rebuilt.
 */
#include "platform/physics/PhysicsShapes.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <btBulletCollisionCommon.h>
#include <glm/common.hpp>

#include "platform/physics/Collider.h"

namespace platform::physics_detail {

namespace {
// Smaller shapes would be lost to Bullet's collision margins.
constexpr float kMinimumSize = 1e-3f;

// NaN and infinity fail the first test as small and negative values do, so the result is finite
// and at least 1e-3. Only a shape's first problem is kept, and a null `problem` means a silent
// correction.
float AtLeastMinimum(float value, const char* field, std::string* problem) {
    if (std::isfinite(value) && value >= kMinimumSize)
        return value;
    if (problem && problem->empty())
        *problem = std::string(field) + " must be at least " + std::to_string(kMinimumSize) + ", got " +
                   std::to_string(value);
    return kMinimumSize;
}
}  // namespace

// The tolerance grows with the values: 2 and 2.00001 are the same, as the limit there is about
// 2e-5, but 2 and 2.001 are not. Two zeros are the same too, since 0 > 0 is false.
bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    constexpr float kRelative = 1e-5f;  // a hundred float steps: far below any resize content makes
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > kRelative * std::max(std::abs(a[i]), std::abs(b[i])))
            return false;
    }
    return true;
}

ShapeKind KindOf(const Collider& collider) {
    // The collider classes are final: their exact type says it (bounds ask for it often).
    const std::type_info& type = typeid(collider);
    if (type == typeid(SphereCollider))
        return ShapeKind::Sphere;
    if (type == typeid(CapsuleCollider))
        return ShapeKind::Capsule;
    return ShapeKind::Box;
}

ScaledShape Scale(const ShapeKey& key, const glm::vec3& scale, std::string* problem) {
    const glm::vec3 s = glm::abs(scale);
    ScaledShape shape;
    shape.kind = key.kind;
    switch (key.kind) {
        case ShapeKind::Box: {
            const glm::vec3 size = glm::abs(key.size) * s;
            shape.halfExtents =
                0.5f * glm::vec3(AtLeastMinimum(size.x, "BoxCollider.size (scaled)", problem),
                                 AtLeastMinimum(size.y, "BoxCollider.size (scaled)", problem),
                                 AtLeastMinimum(size.z, "BoxCollider.size (scaled)", problem));
            break;
        }
        case ShapeKind::Sphere:
            // A ball stays a ball under an uneven scale by taking the largest one: radius 0.5 at
            // scale (1, 2, 3) gives 1.5.
            shape.radius = AtLeastMinimum(key.radius * std::max({s.x, s.y, s.z}),
                                          "SphereCollider.radius (scaled)", problem);
            break;
        case ShapeKind::Capsule: {
            int axis = key.direction;
            if (axis < 0 || axis > 2) {
                if (problem && problem->empty())
                    *problem = "CapsuleCollider.direction is 0 (x), 1 (y) or 2 (z), got " +
                               std::to_string(axis) + "; using 1";
                axis = 1;
            }
            // The two axes across the capsule decide its radius, the one along it its length. With
            // direction 1, radius 0.5, height 2 and scale (2, 3, 1), the radius is 0.5 * 2 = 1 and
            // the half segment 0.5 * 2 * 3 - 1 = 2.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            shape.axis = axis;
            shape.radius = AtLeastMinimum(key.radius * across, "CapsuleCollider.radius (scaled)", problem);
            // A height shorter than the two caps makes a sphere, as the caps alone fill it.
            shape.halfSegment = std::max(0.0f, 0.5f * key.height * s[axis] - shape.radius);
            break;
        }
    }
    return shape;
}

btCollisionShape* MakeShape(const ScaledShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return new btBoxShape(btVector3(shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z));
        case ShapeKind::Sphere:
            return new btSphereShape(shape.radius);
        case ShapeKind::Capsule: {
            // Bullet's capsule height runs between the caps' centres and leaves the caps out: a
            // half segment of 2 with radius 1 is passed as 4 and stands 6 tall.
            const btScalar between = 2.0f * shape.halfSegment;
            if (shape.axis == 0)
                return new btCapsuleShapeX(shape.radius, between);
            if (shape.axis == 2)
                return new btCapsuleShapeZ(shape.radius, between);
            return new btCapsuleShape(shape.radius, between);
        }
    }
    return nullptr;
}

}  // namespace platform::physics_detail

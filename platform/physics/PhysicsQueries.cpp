// Ray casts and sphere overlaps, filtered by layer mask, after a sync so that they see what the
// game moved since the last step.

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternals.h"

namespace platform {

using namespace physics_detail;

namespace {

// A ray without an end is cut here.
constexpr float kLongestRay = 100000.0f;

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsWorld::Impl& impl, const btCollisionObject& query, LayerMask mask,
                    bool includeTriggers, std::vector<std::pair<std::uint32_t, Collider*>>& hits)
        : impl_(impl), query_(query), mask_(mask), includeTriggers_(includeTriggers), hits_(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl_.QueryLooksAt(*proxy, mask_, includeTriggers_);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0.0f)
            return 0.0f;
        // The wrapper holds the child's shape when the other side is a compound.
        const btCollisionObjectWrapper* other = a->getCollisionObject() == &query_ ? b : a;
        const auto* state = static_cast<const ColliderState*>(other->getCollisionShape()->getUserPointer());
        if (state && impl_.Accepts(*state, mask_, includeTriggers_))
            hits_.emplace_back(state->seq, state->collider);
        return 0.0f;
    }

    const PhysicsWorld::Impl& impl_;
    const btCollisionObject& query_;
    LayerMask mask_;
    bool includeTriggers_;
    std::vector<std::pair<std::uint32_t, Collider*>>& hits_;
};

// Where a sphere meets one of the plain shapes a collider has an object of its own for, worked
// out directly on Bullet's own geometry (a box is its shape shrunk by the margin, rounded by it
// again): the same answer as the pair test, without the pair test's set-up for each candidate.
// Other shapes (a body's compound) are left to Bullet.
enum class Touch { Yes, No, AskBullet };

Touch SphereTouches(const btCollisionObject& object, const btVector3& center, float radius) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    const btVector3 local = pose.invXform(center);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            const btVector3 half = box.getHalfExtentsWithoutMargin();
            const btVector3 nearest(std::clamp(local.x(), -half.x(), half.x()),
                                    std::clamp(local.y(), -half.y(), half.y()),
                                    std::clamp(local.z(), -half.z(), half.z()));
            const btScalar reach = radius + box.getMargin();
            return (local - nearest).length2() <= reach * reach ? Touch::Yes : Touch::No;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
            return local.length2() <= reach * reach ? Touch::Yes : Touch::No;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int axis = capsule.getUpAxis();
            btVector3 nearest(0.0f, 0.0f, 0.0f);
            nearest[axis] = std::clamp(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            const btScalar reach = radius + capsule.getRadius();
            return (local - nearest).length2() <= reach * reach ? Touch::Yes : Touch::No;
        }
        default:
            return Touch::AskBullet;
    }
}

// The broadphase's candidates for a sphere overlap: a collider with a plain shape of its own is
// answered at once, anything else goes through Bullet's pair test.
struct OverlapCandidates final : btBroadphaseAabbCallback {
    OverlapCandidates(btCollisionWorld& world, btCollisionObject& query, const btVector3& center,
                      float radius, OverlapCallback& pairs,
                      std::vector<std::pair<std::uint32_t, Collider*>>& hits)
        : world_(world), query_(query), center_(center), radius_(radius), pairs_(pairs), hits_(hits) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (!pairs_.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
            return true;
        auto& object = *static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object.getUserIndex() == kBodyProxy) {
            // A body is passed on only when one of its own colliders is asked for (a painter's
            // query for walls starts inside its own body).
            const auto& body = *static_cast<const BodyState*>(object.getUserPointer());
            if (std::none_of(body.solids.begin(), body.solids.end(), [this](const ColliderState* solid) {
                    return pairs_.impl_.Accepts(*solid, pairs_.mask_, pairs_.includeTriggers_);
                }))
                return true;
        }
        if (object.getUserIndex() == kColliderProxy) {
            const Touch touch = SphereTouches(object, center_, radius_);
            if (touch == Touch::Yes) {
                const auto* state = static_cast<const ColliderState*>(object.getUserPointer());
                hits_.emplace_back(state->seq, state->collider);
            }
            if (touch != Touch::AskBullet)
                return true;
        }
        world_.contactPairTest(&query_, &object, pairs_);
        return true;
    }

    btCollisionWorld& world_;
    btCollisionObject& query_;
    btVector3 center_;
    float radius_;
    OverlapCallback& pairs_;
    std::vector<std::pair<std::uint32_t, Collider*>>& hits_;
};

struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld::Impl& impl, LayerMask mask, bool includeTriggers)
        : impl_(impl), mask_(mask), includeTriggers_(includeTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl_.QueryLooksAt(*proxy, mask_, includeTriggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject& object = *result.m_collisionObject;
        // For a compound, Bullet passes the child's index as the "triangle".
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderState* state = impl_.ColliderAt(object, child);
        if (!state || !impl_.Accepts(*state, mask_, includeTriggers_))
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = &object;
        hit = state;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    const PhysicsWorld::Impl& impl_;
    LayerMask mask_;
    bool includeTriggers_;
    const ColliderState* hit = nullptr;
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Where a ray from outside first meets one of the plain shapes a collider has an object of its
// own for, worked out directly: Bullet's box with its margin is the whole box, its sphere the
// whole ball. Bullet's own answer for these closes in on the same point step by step; a ray that
// starts inside, and other shapes, are left to it.
struct RayMeets {
    Touch touch = Touch::No;
    btScalar fraction = 0.0f;            // along the ray, 0 at its start and 1 at its end
    btVector3 normal{0.0f, 0.0f, 0.0f};  // in the world
};

RayMeets RayMeetsShape(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    const btVector3 start = pose.invXform(from);
    const btVector3 along = pose.invXform(to) - start;
    RayMeets meets;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            btScalar enter = 0.0f;
            btScalar leave = 1.0f;
            int face = -1;
            bool inside = true;
            for (int axis = 0; axis < 3; ++axis) {
                const bool outside = start[axis] < -half[axis] || start[axis] > half[axis];
                inside = inside && !outside;
                if (along[axis] == 0.0f) {
                    if (outside)
                        return meets;  // runs beside the box
                    continue;
                }
                const btScalar a = (-half[axis] - start[axis]) / along[axis];
                const btScalar b = (half[axis] - start[axis]) / along[axis];
                const btScalar near = std::min(a, b);
                if (outside && near > enter) {
                    enter = near;
                    face = axis;
                }
                leave = std::min(leave, std::max(a, b));
            }
            if (inside)
                return {Touch::AskBullet};
            if (face < 0 || enter > leave)
                return meets;  // going away, passing by, or ending short
            btVector3 normal(0.0f, 0.0f, 0.0f);
            normal[face] = along[face] > 0.0f ? -1.0f : 1.0f;
            return {Touch::Yes, enter, pose.getBasis() * normal};
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
            const btScalar a = along.length2();
            const btScalar b = start.dot(along);
            const btScalar c = start.length2() - radius * radius;
            if (c <= 0.0f)
                return {Touch::AskBullet};  // starts inside
            const btScalar d = b * b - a * c;
            if (b >= 0.0f || d < 0.0f || a == 0.0f)
                return meets;  // going away, or passing by
            const btScalar t = (-b - std::sqrt(d)) / a;
            if (t > 1.0f)
                return meets;
            return {Touch::Yes, t, pose.getBasis() * (start + along * t).normalized()};
        }
        default:
            return {Touch::AskBullet};
    }
}

// The broadphase's candidates for a ray, as Bullet's own ray test visits them: a collider with a
// plain shape of its own is answered at once, anything else goes to Bullet's test of one object.
struct RayCandidates final : btBroadphaseRayCallback {
    RayCandidates(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        // The values Bullet's tree walk reads, as its own ray test sets them.
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
        fromPose_.setIdentity();
        fromPose_.setOrigin(from);
        toPose_.setIdentity();
        toPose_.setOrigin(to);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == 0.0f)
            return false;
        auto& object = *static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object.getBroadphaseHandle()))
            return true;
        if (object.getUserIndex() == kColliderProxy) {
            const RayMeets meets = RayMeetsShape(object, from_, to_);
            if (meets.touch == Touch::Yes && meets.fraction < result_.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult hit(&object, nullptr, meets.normal, meets.fraction);
                result_.addSingleResult(hit, /*normalInWorldSpace=*/true);
            }
            if (meets.touch != Touch::AskBullet)
                return true;
        }
        btCollisionWorld::rayTestSingle(fromPose_, toPose_, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), result_);
        return true;
    }

    btVector3 from_;
    btVector3 to_;
    btTransform fromPose_;
    btTransform toPose_;
    btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

bool PhysicsWorld::Impl::QueryLooksAt(const btBroadphaseProxy& proxy, LayerMask mask,
                                      bool includeTriggers) const {
    const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (object.getUserIndex() == kBodyProxy)
        return !static_cast<const BodyState*>(object.getUserPointer())->solids.empty();
    if (object.getUserIndex() != kColliderProxy)
        return false;
    return Accepts(*static_cast<const ColliderState*>(object.getUserPointer()), mask, includeTriggers);
}

bool PhysicsWorld::Impl::RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 LayerMask mask, RayHit* hit, bool includeTriggers) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f))
        return false;
    Sync(false);
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * reach);
    RayCallback callback(*this, mask, includeTriggers);
    RayCandidates candidates(from, to, callback);
    broadphase_->rayTest(from, to, candidates);
    if (!callback.hit)
        return false;
    if (hit) {
        hit->point = ToGlm(from.lerp(to, callback.m_closestHitFraction));
        hit->normal = callback.normal.fuzzyZero() ? glm::vec3(0.0f) : ToGlm(callback.normal.normalized());
        hit->distance = callback.m_closestHitFraction * reach;
        hit->collider = callback.hit->collider;
        hit->object = &callback.hit->collider->object();
    }
    return true;
}

void PhysicsWorld::Impl::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                       std::vector<Collider*>& out, bool includeTriggers) {
    out.clear();
    // A caller's list kept between queries gets its room on the first: a later query that finds
    // more than ever does not grow it.
    if (out.capacity() < PhysicsWorld::kQueryRoom)
        out.reserve(PhysicsWorld::kQueryRoom);
    if (!(radius >= 0.0f) || !std::isfinite(radius))
        return;
    Sync(false);
    const float reach = std::max(radius, 1e-4f);
    querySphere_->setUnscaledRadius(reach);
    const btVector3 middle = ToBt(center);
    queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), middle));
    queryHits_.clear();
    OverlapCallback callback(*this, *queryObject_, mask, includeTriggers, queryHits_);
    OverlapCandidates candidates(*world_, *queryObject_, middle, reach, callback, queryHits_);
    const btVector3 corner(reach, reach, reach);
    broadphase_->aabbTest(middle - corner, middle + corner, candidates);
    // Join order, each collider once.
    std::sort(queryHits_.begin(), queryHits_.end());
    queryHits_.erase(std::unique(queryHits_.begin(), queryHits_.end()), queryHits_.end());
    for (const auto& [seq, collider] : queryHits_)
        out.push_back(collider);
}

}  // namespace platform

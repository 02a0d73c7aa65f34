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
    world_->rayTest(from, to, callback);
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
    if (!(radius >= 0.0f) || !std::isfinite(radius))
        return;
    Sync(false);
    querySphere_->setUnscaledRadius(std::max(radius, 1e-4f));
    queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    queryHits_.clear();
    OverlapCallback callback(*this, *queryObject_, mask, includeTriggers, queryHits_);
    world_->contactTest(queryObject_.get(), callback);
    // Join order, each collider once.
    std::sort(queryHits_.begin(), queryHits_.end());
    queryHits_.erase(std::unique(queryHits_.begin(), queryHits_.end()), queryHits_.end());
    for (const auto& [seq, collider] : queryHits_)
        out.push_back(collider);
}

}  // namespace platform

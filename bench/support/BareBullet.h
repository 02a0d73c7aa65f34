#pragma once
// Pieces of the bare Bullet worlds that benchmarks set beside the engine's physics: poses, a
// sphere overlap that collects what it touches, and trigger enters read from the manifolds, the
// way a program on Bullet alone would do them.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bench_support {

inline btTransform Place(const glm::vec3& at, const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                       btVector3(at.x, at.y, at.z));
}

// What a query object touches in contactTest (distance 0 or less), each object once after
// Distinct(). Which objects it is tested against is left to the filter group and mask, or to a
// subclass's needsCollision.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    explicit OverlapCollector(const btCollisionObject& queryObject) : query(&queryObject) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* other =
            a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
        if (point.getDistance() <= 0.0f && (found.empty() || found.back() != other))
            found.push_back(other);
        return 0.0f;
    }

    std::size_t Distinct() {
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found.size();
    }

    const btCollisionObject* query;
    std::vector<const btCollisionObject*> found;
};

// The step's touching pairs, from the dispatcher's manifolds; a pair that did not touch at the
// step before is an enter.
class TouchingPairs {
public:
    std::int64_t CountEnters(btDispatcher& dispatcher) {
        touching_.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                if (manifold.getContactPoint(p).getDistance() <= 0.0f) {
                    touching_.emplace_back(manifold.getBody0(), manifold.getBody1());
                    break;
                }
            }
        }
        std::sort(touching_.begin(), touching_.end());
        std::int64_t enters = 0;
        for (const Pair& pair : touching_) {
            if (!std::binary_search(before_.begin(), before_.end(), pair))
                ++enters;
        }
        std::swap(touching_, before_);
        return enters;
    }

private:
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    std::vector<Pair> touching_;
    std::vector<Pair> before_;
};

}  // namespace bench_support

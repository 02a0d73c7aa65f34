#pragma once
// The physics world of the running scene. The engine steps it once per physics step, after the
// components' step hooks, then delivers the contacts of that step. Queries see the world as the
// last step left it, with colliders moved by the game since then synced first.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

class Collider;
class SceneObject;

// Bit i set: layer i takes part. Content writes a mask as a list of layer names.
struct LayerMask {
    std::uint32_t bits = ~0u;
    bool Contains(int layer) const { return (bits >> layer) & 1u; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;

    // The first solid or trigger collider on the mask hit by the ray (direction need not be unit).
    virtual bool RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         LayerMask mask, RayHit* hit, bool includeTriggers = true) = 0;
    // Every enabled collider on the mask that overlaps the sphere, in a stable order (the
    // order in which the colliders joined the world).
    virtual std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                 bool includeTriggers = true) = 0;
    // Reuses `out` (cleared first) so a per-step query allocates nothing once warm.
    virtual void OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                               std::vector<Collider*>& out, bool includeTriggers = true) = 0;

    // Layer pairs that collide (the content's matrix); every pair collides unless switched off.
    virtual void SetLayersCollide(int a, int b, bool collide) = 0;
    virtual bool LayersCollide(int a, int b) const = 0;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

}  // namespace platform

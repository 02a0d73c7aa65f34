#pragma once
// The physics world of an engine (Engine::physics()), on Bullet. Colliders and rigid bodies
// join it while they are active and enabled. Each physics step, after the components' step
// hooks, the engine runs the four stages below in order. Queries see the world as the game left
// it: colliders moved, re-layered or switched since the last step are synced first.
//
// What it costs follows what changed: an object that moves, changes layer or is destroyed tells
// the physics world, which then looks again at the colliders and bodies on it and below it, and
// at nothing else. A static collider that stays put costs nothing per step or query; a query
// that follows another with no change between them syncs nothing. Rigid bodies and the
// colliders that move with them are few: each step reads their fields again. A static
// collider's own fields (size, centre, trigger, friction) are read when it joins and whenever its
// object is moved or re-layered; after changing them on a static collider in place, call
// Collider::Refresh.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/LayerMask.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;
class World;

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's object
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The first solid or trigger collider on the mask hit by the ray (direction need not be
    // unit). A ray that starts inside a collider does not hit that collider.
    bool RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 RayHit* hit, bool includeTriggers = true);
    // Every enabled collider on the mask that overlaps the sphere (touching counts), in a
    // stable order: the order in which the colliders joined the world. A collider whose object
    // is being destroyed has already left.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                         bool includeTriggers = true);
    // Reuses `out` (cleared first, given room for kQueryRoom on first use) so a per-step query
    // allocates nothing once warm; a list reserved that far beforehand never grows in play.
    static constexpr std::size_t kQueryRoom = 64;
    void OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                       bool includeTriggers = true);

    // Layer pairs that collide (the content's matrix); every pair collides unless switched off.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // Makes room for kColliderHeadroom colliders more than are in the world now: records, slots
    // and lists of changes. Called once a scene is loaded, so that play switching on more
    // pooled copies than ever does not allocate for them.
    static constexpr std::size_t kColliderHeadroom = 64;
    void MakeRoom();

    // Colliders and bodies in the world now (tests and tools).
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    // How many colliders the last sync (a step's or a query's) looked at again.
    std::size_t CollidersLastSynced() const;
    // Collision shapes made so far: each collider's first, and one more for each resize or
    // change of its values.
    std::size_t ShapesBuilt() const;

    // --- Engine side: one physics step, in this order ------------------------------------
    // Hands Bullet what the game changed: kinematic bodies and static colliders that moved,
    // dynamic bodies whose objects were moved directly (a teleport), sizes, layers, switches.
    void SyncTransforms();
    // One Bullet step of `seconds`.
    void Simulate(float seconds);
    // Dynamic bodies' poses to their objects.
    void WriteBack();
    // The step's trigger and collision hooks; components made during the step get OnFirstActive
    // first. Hooks may destroy, disable or create anything: the step's events are collected
    // before the first is delivered, each goes to the components still running when its turn
    // comes, and a leave or end is dropped once either collider has left the world.
    void DeliverContacts(World& world);

    // Scene side: an object with colliders or bodies on it or below moved, changed layer or is
    // being destroyed (SceneObject calls these).
    void ObjectChanged(SceneObject& object);
    void ForgetObject(SceneObject& object);

    class Impl;  // on Bullet; private to platform/physics

private:
    friend class Collider;
    friend class RigidBody;
    void Join(Collider& collider);
    void Leave(Collider& collider);
    void Join(RigidBody& body);
    void Leave(RigidBody& body);
    void Refresh(Collider& collider);
    RigidBody* BodyOf(const Collider& collider) const;
    glm::vec3 VelocityOf(const RigidBody& body, bool angular) const;
    void SetVelocityOf(RigidBody& body, const glm::vec3& velocity, bool angular);

    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

#pragma once
// The physics world's own state, shared by its source files. Private to platform/physics: Bullet's
// types are only named here; its headers are included by the .cpp files alone.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/ContactDispatch.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TransformChain.h"

class btBroadphaseProxy;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btQuaternion;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btSphereShape;
class btTransform;
class btVector3;

namespace platform {

class Collider;
class RigidBody;
class SceneObject;

namespace physics_detail {

// Bullet objects carry this in their user index: what their user pointer points at.
enum ProxyKind : int { kNotOurs = -1, kColliderProxy = 1, kBodyProxy = 2 };

btVector3 ToBt(const glm::vec3& v);
glm::vec3 ToGlm(const btVector3& v);
btTransform ToBt(const Pose& pose);
Pose ToPose(const btTransform& transform);

struct BodyState;

struct ColliderState {
    ColliderState();
    ~ColliderState();
    ColliderState(ColliderState&&) noexcept;
    ColliderState& operator=(ColliderState&&) noexcept;
    // Back to a new state for the next collider to join, keeping the chain's storage.
    void Clear();

    Collider* collider = nullptr;
    std::uint32_t seq = 0;
    ShapeKind kind = ShapeKind::Box;
    ShapeKey key;
    glm::vec3 scale{1.0f};  // the object's world scale the shape was made for
    Pose pose;              // the shape's centre in the world
    Chain chain;
    int layer = 0;
    BodyState* body = nullptr;
    Pose rel;  // relative to the body's object, while part of the body's shape
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers that follow a body have an object of their own; solid
    // colliders of a body are part of the body's shape.
    std::unique_ptr<btCollisionObject> own;
    bool needsAttach = true;
    bool shapeDirty = true;
    bool ownDirty = true;  // (re)make the own object
    bool readd = false;    // take the own object out and in again: its pairs are filtered anew
    bool moved = true;
    bool queued = false;  // in the dirty list

    bool InBodyShape() const { return body != nullptr && !key.isTrigger; }
};

struct BodySettings {
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    bool freeze[3] = {false, false, false};
    float drag = 0.0f;
    friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

struct BodyState {
    BodyState();
    ~BodyState();

    RigidBody* body = nullptr;
    BodySettings settings;
    Chain chain;
    Pose objectPose;
    int layer = 0;
    std::vector<ColliderState*> solids;   // in join order
    std::vector<ColliderState*> members;  // every collider that moves with it, triggers too
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    // Shapes of colliders that left, kept until the body's shape no longer points at them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    Pose offset;  // of the body's single shape from its object; identity for a compound
    bool shapeDirty = true;
    bool settingsDirty = true;
    bool readd = false;
    bool moved = true;
    bool childrenMoved = false;
    bool queued = false;  // in the dirty list

    bool Dynamic() const { return !settings.kinematic; }
};

}  // namespace physics_detail

class PhysicsWorld::Impl {
public:
    explicit Impl(PhysicsWorld& physics);
    ~Impl();

    // Which pairs Bullet may build at all: the layer matrix and the contact rules.
    bool Meet(const btCollisionObject& a, const btCollisionObject& b) const;
    bool LayersCollide(int a, int b) const { return (layerMatrix[a] >> b) & 1u; }

    void MakeRoom();
    void Join(Collider& collider);
    void Leave(Collider& collider);
    void Join(RigidBody& body);
    void Leave(RigidBody& body);
    RigidBody* FindBody(const SceneObject& object) const;
    physics_detail::BodyState* FindBodyState(const SceneObject& object) const;
    physics_detail::BodyState* StateOf(const RigidBody& body) const;
    physics_detail::ColliderState* StateOf(const Collider& collider) const;

    // Hands Bullet what changed. A step's sync also reads every body's and its colliders' fields.
    void Sync(bool step);
    void ObjectChanged(SceneObject& object);
    void ForgetObject(SceneObject& object);
    void Refresh(Collider& collider);
    // Whether something changed that a sync has not yet looked at.
    bool SyncPending() const {
        return !changedObjects_.empty() || !dirtyColliders_.empty() || !dirtyBodies_.empty();
    }
    void Simulate(float seconds);
    void WriteBack();
    void DeliverContacts(World& world);

    bool RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 RayHit* hit, bool includeTriggers);
    void OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                       bool includeTriggers);

    // The collider a Bullet object (or, for a compound, its child) stands for.
    physics_detail::ColliderState* ColliderAt(const btCollisionObject& object, int childIndex) const;
    bool Accepts(const physics_detail::ColliderState& state, LayerMask mask, bool includeTriggers) const {
        return (includeTriggers || !state.key.isTrigger) && mask.Contains(state.layer);
    }
    // Whether a query looks at the object at all (a body's children are checked one by one).
    bool QueryLooksAt(const btBroadphaseProxy& proxy, LayerMask mask, bool includeTriggers) const;

    PhysicsWorld& owner;
    std::array<std::uint32_t, 32> layerMatrix;  // bit b of row a: layers a and b meet
    bool readdAll = false;                      // the layer matrix changed
    std::size_t colliderCount = 0;
    std::size_t bodyCount = 0;
    std::size_t lastSynced = 0;  // colliders the last sync looked at
    std::size_t shapesBuilt = 0;

private:
    void MarkDirty(physics_detail::ColliderState& state);
    void MarkDirty(physics_detail::BodyState& body);
    // The colliders and bodies joined on the object and below it look again.
    void MarkBelow(const SceneObject& object, bool reattach);
    void SyncBody(physics_detail::BodyState& body);
    void SyncCollider(physics_detail::ColliderState& state);
    void Attach(physics_detail::ColliderState& state);
    void RebuildShape(physics_detail::ColliderState& state);
    void PlaceOwn(physics_detail::ColliderState& state);
    void RemoveOwn(physics_detail::ColliderState& state);
    void BuildBody(physics_detail::BodyState& body);
    void ApplySettings(physics_detail::BodyState& body);
    void AddBody(physics_detail::BodyState& body);
    void RemoveBody(physics_detail::BodyState& body);
    void PlaceBody(physics_detail::BodyState& body);
    void CollectContacts();
    ContactDispatch::Side SideOf(const physics_detail::ColliderState& state) const;

    // Declared before the Bullet world, which calls it, so that it outlives the world.
    struct PairFilter;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    glm::vec3 appliedGravity_{0.0f};

    std::vector<std::unique_ptr<physics_detail::ColliderState>> colliders_;  // by slot; free ones are null
    // States of colliders that left, cleared, for the next ones to join (a pooled copy leaves
    // and joins again each time it goes back and comes out).
    std::vector<std::unique_ptr<physics_detail::ColliderState>> spareColliders_;
    std::vector<int> freeColliderSlots_;
    std::vector<std::unique_ptr<physics_detail::BodyState>> bodies_;
    std::vector<int> freeBodySlots_;
    // What changed since the last sync: objects the scene reported, then the colliders and
    // bodies to look at again.
    std::vector<SceneObject*> changedObjects_;
    std::vector<physics_detail::ColliderState*> dirtyColliders_;
    std::vector<physics_detail::BodyState*> dirtyBodies_;
    std::vector<physics_detail::ColliderState*> syncing_;  // the batch being synced (storage reused)
    std::uint32_t nextSeq_ = 1;
    ContactDispatch contacts_;

    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;
    std::vector<std::pair<std::uint32_t, Collider*>> queryHits_;
};

}  // namespace platform

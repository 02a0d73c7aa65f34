// The physics world: its Bullet objects, joining and leaving, and the public operations.
// Syncing and writing back live in PhysicsSync.cpp, contacts in PhysicsContacts.cpp, queries in
// PhysicsQueries.cpp.

#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Assert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

using namespace physics_detail;

namespace physics_detail {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Both libraries store a quaternion as x, y, z, w parts but take them in different orders:
// btQuaternion wants w last, glm's constructor in ToPose wants it first. Mixing them up still
// compiles and gives a wrong rotation.
btTransform ToBt(const Pose& pose) {
    const glm::quat& q = pose.rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(pose.position));
}
Pose ToPose(const btTransform& transform) {
    const btQuaternion q = transform.getRotation();
    return {ToGlm(transform.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

namespace {
// Enough for every pooled copy of a busy scene; a load that drops thousands frees the rest.
constexpr std::size_t kSpareColliders = 256;
// Links a new collider's chain has room for: most objects sit a few levels deep.
constexpr std::size_t kChainLinks = 4;

// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, several
// megabytes whose every page is written at start-up; a job site has a few dozen pairs at a time,
// and past its pools Bullet takes from the heap.
std::unique_ptr<btDefaultCollisionConfiguration> MakeConfiguration() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return std::make_unique<btDefaultCollisionConfiguration>(info);
}
}  // namespace

ColliderState::ColliderState() = default;
ColliderState::~ColliderState() = default;
ColliderState::ColliderState(ColliderState&&) noexcept = default;
ColliderState& ColliderState::operator=(ColliderState&&) noexcept = default;

// Returns the record to its default state but keeps the room its chain has reserved, so a pooled
// record can be used again without allocating. The chain is moved out, emptied, and put back after
// the reset, which would otherwise discard its storage.
void ColliderState::Clear() {
    Chain links = std::move(chain);
    links.clear();
    *this = ColliderState();
    chain = std::move(links);
}
BodyState::BodyState() = default;
BodyState::~BodyState() = default;

}  // namespace physics_detail

struct PhysicsWorld::Impl::PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const Impl& impl) : impl_(impl) {}
    // With this callback set, Bullet asks it in place of its own group and mask test when two
    // bounds start to overlap. The answer is kept as long as the pair lasts, so a changed rule
    // needs the objects added again.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return impl_.Meet(*static_cast<const btCollisionObject*>(a->m_clientObject),
                          *static_cast<const btCollisionObject*>(b->m_clientObject));
    }
    const Impl& impl_;
};

// The Bullet objects hold plain pointers to one another and the world owns none of them. Members
// are built in the order the class declares them, whatever the order here, so each must be
// declared after the ones it is given.
PhysicsWorld::Impl::Impl(PhysicsWorld& physics)
    : owner(physics),
      filter_(std::make_unique<PairFilter>(*this)),
      configuration_(MakeConfiguration()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      querySphere_(std::make_unique<btSphereShape>(1.0f)),
      queryObject_(std::make_unique<btCollisionObject>()) {
    // One row of 32 bits per layer, all set: every pair of layers collides until SetLayersCollide
    // clears a bit.
    layerMatrix.fill(~0u);
    // Static objects never move on their own: their bounds are updated when the game moves them.
    world_->setForceUpdateAllAabbs(false);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    // The owner declares gravity ahead of impl_, so it already holds its default value here. The
    // copy records what Bullet was last given.
    appliedGravity_ = owner.gravity;
    world_->setGravity(ToBt(appliedGravity_));
    queryObject_->setCollisionShape(querySphere_.get());
    queryObject_->setUserIndex(kNotOurs);
    // Only the list's room is taken here; MakeRoom and Leave put records in it. Leave stops adding
    // at this size, so its push never has to grow the list.
    spareColliders_.reserve(kSpareColliders);
    queryHits_.reserve(PhysicsWorld::kQueryRoom * 4);  // a compound's children and repeats come twice or more
}

PhysicsWorld::Impl::~Impl() {
    // Leave empties a slot but never shortens the table, so the loop stays valid while it runs.
    // Empty slots belong to colliders that left earlier. Colliders go before bodies, so each can
    // still reach its body's state to take itself off the lists there.
    for (auto& state : colliders_) {
        if (state)
            Leave(*state->collider);
    }
    for (auto& state : bodies_) {
        if (state)
            Leave(*state->body);
    }
    world_.reset();  // before the filter it calls
}

// --- Joining and leaving --------------------------------------------------------------------

namespace {

// Hands out the slot freed last, or adds an empty one at the end. With three slots and slot 1 free
// it returns 1; with none free it grows the table and returns 3. The slot holds null until the
// caller fills it.
template <class State>
int TakeSlot(std::vector<std::unique_ptr<State>>& table, std::vector<int>& freeSlots) {
    if (!freeSlots.empty()) {
        const int slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    table.emplace_back();
    return static_cast<int>(table.size()) - 1;
}
}  // namespace

void PhysicsWorld::Impl::MakeRoom() {
    const std::size_t spares = std::min(PhysicsWorld::kColliderHeadroom, kSpareColliders);
    // Tops the pool up to 64 records rather than adding 64 each time, so repeated calls do not
    // pile up spares.
    while (spareColliders_.size() < spares) {
        auto state = std::make_unique<ColliderState>();
        state->chain.reserve(kChainLinks);
        spareColliders_.push_back(std::move(state));
    }
    // Free slots count towards the headroom. With 100 slots of which 30 are free, 70 are in use
    // and room is made for 134; with 80 free the sum is 84 and the table's own 100 stands.
    const std::size_t slots = colliders_.size() - freeColliderSlots_.size() + PhysicsWorld::kColliderHeadroom;
    colliders_.reserve(std::max(slots, colliders_.size()));
    // These lists are given the table's full capacity, so one entry for each slot fits without
    // growing.
    freeColliderSlots_.reserve(colliders_.capacity());
    dirtyColliders_.reserve(colliders_.capacity());
    syncing_.reserve(colliders_.capacity());
    changedObjects_.reserve(colliders_.capacity());
}

// Only records the collider and queues it; Bullet hears of it at the next sync. The collider must
// not hold a slot already, or its first record would be left behind in the table.
void PhysicsWorld::Impl::Join(Collider& collider) {
    PC_ASSERT(collider.slot_ < 0, "A collider joins the physics world once: it is already in it.");
    const int slot = TakeSlot(colliders_, freeColliderSlots_);
    std::unique_ptr<ColliderState> state;
    if (spareColliders_.empty()) {
        state = std::make_unique<ColliderState>();
        state->chain.reserve(kChainLinks);
    } else {
        // A spare is either newly made or was cleared when its last collider left, so nothing of
        // an earlier collider shows through.
        state = std::move(spareColliders_.back());
        spareColliders_.pop_back();
    }
    state->collider = &collider;
    // Slots are reused, so they say nothing about age. This number only goes up and gives the
    // order of joining.
    state->seq = nextSeq_++;
    state->kind = KindOf(collider);
    state->key = KeyOf(collider, state->kind);
    state->layer = collider.object().layer();
    collider.slot_ = slot;
    collider.joinSeq_ = state->seq;
    // The queue keeps a plain pointer to the record. Moving the unique_ptr into the table
    // afterwards does not change the record's address, so the pointer stays good.
    MarkDirty(*state);
    colliders_[static_cast<std::size_t>(slot)] = std::move(state);
    ++colliderCount;
    collider.object().CountPhysicsPart(1);
}

// Undoes Join and does nothing for a collider that is not in the world, so calling it twice is
// harmless. The record is held locally until the end, because the dirty list and the body's lists
// must drop their plain pointers to it before it is pooled or destroyed.
void PhysicsWorld::Impl::Leave(Collider& collider) {
    if (collider.slot_ < 0)
        return;
    std::unique_ptr<ColliderState> state = std::move(colliders_[static_cast<std::size_t>(collider.slot_)]);
    freeColliderSlots_.push_back(collider.slot_);
    // From here StateOf returns null for this collider, and its old slot may go to another.
    collider.slot_ = -1;
    --colliderCount;
    collider.object().CountPhysicsPart(-1);
    // The flag saves searching the whole dirty list for a record that is not in it.
    if (state->queued)
        std::erase(dirtyColliders_, state.get());
    contacts_.Forget(collider);
    RemoveOwn(*state);
    if (state->body)
        std::erase(state->body->members, state.get());
    // A solid collider's shape is part of its body's shape, and a Bullet compound points at its
    // children without owning them. The shape is therefore handed to the body to keep, and the
    // body is marked for rebuilding, rather than freed while still referred to.
    if (state->InBodyShape()) {
        BodyState& body = *state->body;
        std::erase(body.solids, state.get());
        body.shapeDirty = true;
        if (state->shape)
            body.retired.push_back(std::move(state->shape));
    }
    // When the pool already holds 256 records, this one is destroyed on return instead.
    if (spareColliders_.size() < kSpareColliders) {
        state->Clear();
        spareColliders_.push_back(std::move(state));
    }
}

void PhysicsWorld::Impl::Join(RigidBody& body) {
    PC_ASSERT(body.slot_ < 0, "A rigid body joins the physics world once: it is already in it.");
    const int slot = TakeSlot(bodies_, freeBodySlots_);
    auto state = std::make_unique<BodyState>();
    state->body = &body;
    state->layer = body.object().layer();
    body.slot_ = slot;
    // Its first sync finds its colliders (those below it may move with it from now on).
    MarkDirty(*state);
    bodies_[static_cast<std::size_t>(slot)] = std::move(state);
    ++bodyCount;
    body.object().CountPhysicsPart(1);
}

// Like a collider's Leave, this does nothing when the body has no slot. The body's record is
// destroyed at the end, so every pointer to it must be gone by then.
void PhysicsWorld::Impl::Leave(RigidBody& body) {
    if (body.slot_ < 0)
        return;
    std::unique_ptr<BodyState> state = std::move(bodies_[static_cast<std::size_t>(body.slot_)]);
    freeBodySlots_.push_back(body.slot_);
    body.slot_ = -1;
    --bodyCount;
    body.object().CountPhysicsPart(-1);
    if (state->queued)
        std::erase(dirtyBodies_, state.get());
    contacts_.ForgetBody(body.object());
    if (state->rb) {
        // Saves the motion before the Bullet body goes, since VelocityOf falls back to these
        // fields once there is no Bullet body to ask.
        body.velocity_ = ToGlm(state->rb->getLinearVelocity());
        body.angularVelocity_ = ToGlm(state->rb->getAngularVelocity());
        RemoveBody(*state);
    }
    // Its colliders become static, or move with a body further up, from the next sync on.
    for (ColliderState* collider : state->members) {
        // Cleared because the body's record is about to be destroyed. With needsAttach set, BodyOf
        // searches the parents instead of reading this null as "static".
        collider->body = nullptr;
        collider->needsAttach = true;
        collider->ownDirty = true;
        MarkDirty(*collider);
    }
}

// Walks from the object up through its parents and returns the nearest body that has joined the
// world. A body that has not joined or is being destroyed is passed over, so a collider below it
// goes to the next one up, or to none.
RigidBody* PhysicsWorld::Impl::FindBody(const SceneObject& object) const {
    for (const SceneObject* at = &object; at; at = at->parent()) {
        for (const auto& component : at->components()) {
            auto* body = dynamic_cast<RigidBody*>(component.get());
            if (body && body->slot_ >= 0 && !body->IsBeingDestroyed())
                return body;
        }
    }
    return nullptr;
}

BodyState* PhysicsWorld::Impl::FindBodyState(const SceneObject& object) const {
    RigidBody* body = FindBody(object);
    return body ? StateOf(*body) : nullptr;
}

// The slot is the only link from a component to its record. Leave sets it to -1 before the slot
// can be reused, so a stale component gets null and not someone else's record.
BodyState* PhysicsWorld::Impl::StateOf(const RigidBody& body) const {
    return body.slot_ < 0 ? nullptr : bodies_[static_cast<std::size_t>(body.slot_)].get();
}

ColliderState* PhysicsWorld::Impl::StateOf(const Collider& collider) const {
    return collider.slot_ < 0 ? nullptr : colliders_[static_cast<std::size_t>(collider.slot_)].get();
}

void PhysicsWorld::Impl::Simulate(float seconds) {
    // A step of no length leaves the world as it is.
    if (seconds <= 0.0f)
        return;
    // One fixed step: no sub-steps, no interpolation.
    world_->stepSimulation(seconds, 0, seconds);
}

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

// Defined here, where Impl is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask mask, RayHit* hit, bool includeTriggers) {
    return impl_->RayCast(origin, direction, maxDistance, mask, hit, includeTriggers);
}

// Makes a new list on each call; per-step callers should use the overload that fills a list they
// keep.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                   bool includeTriggers) {
    std::vector<Collider*> found;
    impl_->OverlapSphere(center, radius, mask, found, includeTriggers);
    return found;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                 std::vector<Collider*>& out, bool includeTriggers) {
    impl_->OverlapSphere(center, radius, mask, out, includeTriggers);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    PC_ASSERT(a >= 0 && a < 32 && b >= 0 && b < 32, "Layers are numbered 0 to 31: look them up by name.");
    // Setting a pair to what it already is must not cause every object to be added again.
    if (impl_->LayersCollide(a, b) == collide)
        return;
    std::array<std::uint32_t, 32>& matrix = impl_->layerMatrix;
    // The matrix is kept symmetrical, so the order of the two layers never matters. Switching off
    // 3 and 5 clears bit 5 in row 3 and bit 3 in row 5; a layer paired with itself touches the
    // same bit twice.
    if (collide) {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    } else {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    }
    impl_->readdAll = true;  // pairs built under the old matrix go, new ones are made
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    PC_ASSERT(a >= 0 && a < 32 && b >= 0 && b < 32, "Layers are numbered 0 to 31: look them up by name.");
    return impl_->LayersCollide(a, b);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliderCount;
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodyCount;
}

std::size_t PhysicsWorld::CollidersLastSynced() const {
    return impl_->lastSynced;
}

std::size_t PhysicsWorld::ShapesBuilt() const {
    return impl_->shapesBuilt;
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(true);
}

void PhysicsWorld::ObjectChanged(SceneObject& object) {
    impl_->ObjectChanged(object);
}

void PhysicsWorld::ForgetObject(SceneObject& object) {
    impl_->ForgetObject(object);
}

void PhysicsWorld::Refresh(Collider& collider) {
    impl_->Refresh(collider);
}

void PhysicsWorld::Simulate(float seconds) {
    impl_->Simulate(seconds);
}

void PhysicsWorld::WriteBack() {
    impl_->WriteBack();
}

void PhysicsWorld::DeliverContacts(World& world) {
    impl_->DeliverContacts(world);
}

void PhysicsWorld::MakeRoom() {
    impl_->MakeRoom();
}

void PhysicsWorld::Join(Collider& collider) {
    impl_->Join(collider);
}

void PhysicsWorld::Leave(Collider& collider) {
    impl_->Leave(collider);
}

void PhysicsWorld::Join(RigidBody& body) {
    impl_->Join(body);
}

void PhysicsWorld::Leave(RigidBody& body) {
    impl_->Leave(body);
}

// Uses the body found by the last sync only while nothing has changed since; otherwise it searches
// the parents, which is slower but current. Null means the collider is static.
RigidBody* PhysicsWorld::BodyOf(const Collider& collider) const {
    const ColliderState* state = impl_->StateOf(collider);
    if (!state || state->needsAttach || impl_->SyncPending())
        return impl_->FindBody(collider.object());  // not worked out since the last change
    return state->body ? state->body->body : nullptr;
}

// Bullet holds the live value while the body is simulated. Before its first sync, or after it has
// left, the component's own field answers.
glm::vec3 PhysicsWorld::VelocityOf(const RigidBody& body, bool angular) const {
    if (const BodyState* state = impl_->StateOf(body); state && state->rb)
        return ToGlm(angular ? state->rb->getAngularVelocity() : state->rb->getLinearVelocity());
    return angular ? body.angularVelocity_ : body.velocity_;
}

// The value is stored on the component first, so it is kept even when no Bullet body exists yet.
// Only a dynamic body passes it on to Bullet.
void PhysicsWorld::SetVelocityOf(RigidBody& body, const glm::vec3& value, bool angular) {
    glm::vec3 velocity = value;
    if (angular) {
        // Bullet's angular factor only scales impulses: a spin set on a frozen axis would turn it.
        const bool frozen[3] = {body.freezeRotationX, body.freezeRotationY, body.freezeRotationZ};
        // With only Y frozen, a spin of (1, 2, 3) becomes (1, 0, 3), both in the stored field and
        // in Bullet.
        for (int axis = 0; axis < 3; ++axis) {
            if (frozen[axis])
                velocity[axis] = 0.0f;
        }
    }
    (angular ? body.angularVelocity_ : body.velocity_) = velocity;
    BodyState* state = impl_->StateOf(body);
    if (!state || !state->rb || !state->Dynamic())
        return;
    if (angular)
        state->rb->setAngularVelocity(ToBt(velocity));
    else
        state->rb->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, and setting a velocity does not wake it.
    state->rb->activate(true);
}

}  // namespace platform

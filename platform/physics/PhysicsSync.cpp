// Before each step and each query: what the game changed since the last look (moves, parents,
// sizes, layers, switches, rigid body settings). After each step: dynamic bodies' poses back to
// their objects.

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

using namespace physics_detail;

namespace {

constexpr float kAngularDrag = 0.05f;

BodySettings SettingsOf(const RigidBody& body) {
    BodySettings settings;
    settings.mass = body.mass;
    settings.kinematic = body.isKinematic;
    settings.useGravity = body.useGravity;
    settings.freeze[0] = body.freezeRotationX;
    settings.freeze[1] = body.freezeRotationY;
    settings.freeze[2] = body.freezeRotationZ;
    settings.drag = body.drag;
    return settings;
}

}  // namespace

// Only notes the object; its colliders and bodies are looked up in the next Sync. The list holds
// plain pointers that Sync follows, so an object that goes away before then must be passed to
// ForgetObject.
void PhysicsWorld::Impl::ObjectChanged(SceneObject& object) {
    changedObjects_.push_back(&object);
}

void PhysicsWorld::Impl::ForgetObject(SceneObject& object) {
    std::erase(changedObjects_, &object);
}

void PhysicsWorld::Impl::Refresh(Collider& collider) {
    if (ColliderState* state = StateOf(collider))
        MarkDirty(*state);
}

// The flag keeps a state on the list once, however often it is marked. Sync clears it when it
// takes the state up, so clearing it elsewhere could queue the same state twice.
void PhysicsWorld::Impl::MarkDirty(ColliderState& state) {
    if (state.queued)
        return;
    state.queued = true;
    dirtyColliders_.push_back(&state);
}

void PhysicsWorld::Impl::MarkDirty(BodyState& body) {
    if (body.queued)
        return;
    body.queued = true;
    dirtyBodies_.push_back(&body);
}

// Marks the colliders and bodies on this object and on all its descendants, as a parent's move
// carries them along. Branches without physics parts are cut off at the top. With `reattach`, the
// colliders also look for their body again.
void PhysicsWorld::Impl::MarkBelow(const SceneObject& object, bool reattach) {
    if (!object.HasPhysicsBelow())
        return;
    if (object.physicsParts() > 0) {
        // By exact type: the collider classes are final, and this runs for every move.
        static const TypeInfo* const colliderTypes[] = {&TypeOf<BoxCollider>(), &TypeOf<SphereCollider>(),
                                                        &TypeOf<CapsuleCollider>()};
        static const TypeInfo* const bodyType = &TypeOf<RigidBody>();
        for (const auto& component : object.components()) {
            const TypeInfo* type = &component->type();
            if (std::find(std::begin(colliderTypes), std::end(colliderTypes), type) !=
                std::end(colliderTypes)) {
                if (ColliderState* state = StateOf(static_cast<const Collider&>(*component))) {
                    // Only ever switched on here: a plain move noted later must not cancel a
                    // reattachment that is still waiting.
                    state->needsAttach = state->needsAttach || reattach;
                    MarkDirty(*state);
                }
            } else if (type == bodyType) {
                if (BodyState* state = StateOf(static_cast<const RigidBody&>(*component)))
                    MarkDirty(*state);
            }
        }
    }
    for (const SceneObject* child : object.children())
        MarkBelow(*child, reattach);
}

// Brings Bullet in line with the scene in a fixed order. Bodies are read first, because a solid
// collider's place is worked out relative to its body's fresh pose. Colliders come next and leave
// flags on their bodies, and only then are the bodies built, added and placed, once each, with all
// changes gathered.
void PhysicsWorld::Impl::Sync(bool step) {
    if (!SameBits(owner.gravity, appliedGravity_)) {
        appliedGravity_ = owner.gravity;
        world_->setGravity(ToBt(appliedGravity_));
    }
    if (readdAll) {
        readdAll = false;
        for (auto& body : bodies_) {
            if (body) {
                body->readd = true;
                MarkDirty(*body);
            }
        }
        for (auto& state : colliders_) {
            if (state) {
                state->readd = true;
                MarkDirty(*state);
            }
        }
    }
    for (SceneObject* object : changedObjects_) {
        // Cleared before the list is emptied, so that the object can report its next change.
        object->ClearPhysicsQueued();
        MarkBelow(*object, false);
    }
    changedObjects_.clear();
    if (step) {
        // Bodies are few, and their fields are plain values: each step reads them again.
        for (auto& body : bodies_) {
            if (!body)
                continue;
            MarkDirty(*body);
            // A body's colliders are read again as well, so a field set directly on one of them is
            // seen by the next step. Colliders without a body are not read here unless something
            // has marked them.
            for (ColliderState* member : body->members)
                MarkDirty(*member);
        }
    }
    lastSynced = 0;
    if (!SyncPending())
        return;

    // Destruction waits for the end of the frame, but a collider or body on its way out takes
    // part in nothing from now on (and, like a disabled one, sends no leave).
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
        // An index, not an iterator: for a reparented body SyncBody marks the bodies below it,
        // which can grow this list during the walk. Those are then handled in the same pass.
        BodyState& body = *dirtyBodies_[i];
        if (body.body->IsBeingDestroyed()) {
            Leave(*body.body);  // takes it off the list
            // The next body has slid into this slot and must not be skipped. At i = 0 this wraps
            // around, and the loop's ++i brings it back to 0.
            --i;
        } else {
            SyncBody(body);
        }
    }
    // In join order, as they were first added.
    std::swap(syncing_, dirtyColliders_);
    std::sort(syncing_.begin(), syncing_.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->seq < b->seq; });
    lastSynced = syncing_.size();
    for (ColliderState* state : syncing_) {
        // Cleared before the work: the lists were swapped, so a mark made from here on belongs to
        // the next Sync and goes to the other list.
        state->queued = false;
        if (state->collider->IsBeingDestroyed()) {
            Leave(*state->collider);
            continue;
        }
        SyncCollider(*state);
        // The collider may have left flags on its body (a new shape, a moved child, a re-add).
        // Marking the body puts it into the loop below, even if nothing about the body itself has
        // changed.
        if (state->body)
            MarkDirty(*state->body);
    }
    syncing_.clear();
    for (BodyState* body : dirtyBodies_) {
        body->queued = false;
        PlaceBody(*body);
    }
    dirtyBodies_.clear();
}

// Compares the body with what was last seen and only sets flags; PlaceBody acts on them later. The
// Bullet body may not exist yet at this point.
void PhysicsWorld::Impl::SyncBody(BodyState& body) {
    const SceneObject& object = body.body->object();
    const ChainChange change = Compare(object, body.chain);
    if (change == ChainChange::Reparented)
        MarkBelow(object, true);  // its colliders may now move with another body
    if (change != ChainChange::None) {
        // Column 3 of the world matrix is the position. Scale is left out of the pose, as Bullet's
        // transforms carry none; it goes into the colliders' shapes instead.
        body.objectPose = {glm::vec3(object.LocalToWorld()[3]), object.rotation()};
        Capture(object, body.chain);
        body.moved = true;
    }
    const BodySettings settings = SettingsOf(*body.body);
    if (!(settings == body.settings)) {
        body.settings = settings;
        body.settingsDirty = true;
    }
    if (object.layer() != body.layer) {
        body.layer = object.layer();
        // Bullet keeps the pairs it has already found. Taking the body out and adding it again
        // makes it look for them afresh under the new layer.
        body.readd = true;
    }
}

// Works from cause to effect: the key and scale settle whether the shape is stale, Attach settles
// whose shape it belongs to, RebuildShape makes it, and the last part places it. Attach must come
// before RebuildShape, because it can give the old shape away and ask for a new one.
void PhysicsWorld::Impl::SyncCollider(ColliderState& state) {
    const Collider& collider = *state.collider;
    const SceneObject& object = collider.object();
    const ChainChange change = Compare(object, state.chain);
    if (change == ChainChange::Reparented)
        state.needsAttach = true;

    const ShapeKey key = KeyOf(collider, state.kind);
    if (!(key == state.key)) {
        if (key.isTrigger != state.key.isTrigger)
            state.needsAttach = true;  // joins or leaves its body's shape
        state.key = key;
        state.shapeDirty = true;
    }
    if (change != ChainChange::None || state.shapeDirty) {
        const glm::mat4 matrix = object.LocalToWorld();
        // The lengths of the first three columns are the world scale, whatever the rotation. They
        // are never negative, so a mirrored object gives the same scale as a plain one.
        const glm::vec3 scale(glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])),
                              glm::length(glm::vec3(matrix[2])));
        // Rebuilding the shape takes a body out of the world and back, which drops its contacts.
        if (!SameScale(scale, state.scale)) {
            state.scale = scale;
            state.shapeDirty = true;
        }
        // The centre goes through the whole matrix, scale included: centre (0, 1, 0) on an
        // unrotated object at (5, 0, 0) with scale 2 lands at (5, 2, 0). A changed centre alone
        // gets here too, since any new key sets shapeDirty.
        state.pose = {glm::vec3(matrix * glm::vec4(state.key.center, 1.0f)), object.rotation()};
        Capture(object, state.chain);
        state.moved = true;
    }
    if (object.layer() != state.layer) {
        state.layer = object.layer();
        state.readd = true;
    }
    if (state.needsAttach)
        Attach(state);
    if (state.shapeDirty)
        RebuildShape(state);

    if (state.InBodyShape()) {
        BodyState& body = *state.body;
        if (state.moved || body.moved) {
            // When body and collider move together this stays the same: a body at x = 10 with a
            // collider at 12 gives 2, and after both move by 5 it is still 2. The body's shape is
            // then left alone.
            const Pose rel = Inverse(body.objectPose) * state.pose;
            if (!Near(rel, state.rel)) {
                state.rel = rel;
                body.childrenMoved = true;
            }
        }
        if (state.readd)
            body.readd = true;
    } else {
        // A collider without a body, or a trigger on one, has a Bullet object of its own and is
        // placed in the world directly.
        PlaceOwn(state);
    }
    state.moved = false;
    state.readd = false;
}

// Finds the collider's body and moves it between the lists: `members` holds all of a body's
// colliders, `solids` only those that make up its shape. Needs the new key and pose to be in
// place, as SyncCollider sees to.
void PhysicsWorld::Impl::Attach(ColliderState& state) {
    state.needsAttach = false;
    BodyState* body = FindBodyState(state.collider->object());
    // Asks the list itself, because key.isTrigger already holds the new value and no longer tells
    // what the collider was before.
    const bool wasInShape = state.body && std::find(state.body->solids.begin(), state.body->solids.end(),
                                                    &state) != state.body->solids.end();
    const bool inShape = body && !state.key.isTrigger;
    if (body == state.body && wasInShape == inShape)
        return;
    if (wasInShape) {
        // The body's shape points at this one until the body is rebuilt; the collider gets a new one.
        std::erase(state.body->solids, &state);
        state.body->shapeDirty = true;
        if (state.shape)
            state.body->retired.push_back(std::move(state.shape));
        state.shapeDirty = true;
    }
    if (state.body != body) {
        if (state.body)
            std::erase(state.body->members, &state);
        if (body)
            body->members.push_back(&state);
    }
    state.body = body;
    if (inShape) {
        // Keeps `solids` ordered by seq, so 7 joining 2, 5, 9 goes in before 9. The order matters:
        // it sets the child indices in the compound, and the first solid gives the body its
        // friction.
        auto at =
            std::lower_bound(body->solids.begin(), body->solids.end(), &state,
                             [](const ColliderState* x, const ColliderState* y) { return x->seq < y->seq; });
        body->solids.insert(at, &state);
        body->shapeDirty = true;
        // The body's shape stands for this collider from now on; with its own object still in the
        // world it would be there twice.
        RemoveOwn(state);
        // Set here in any case, as SyncCollider works it out again only when the body or the
        // collider has moved.
        state.rel = Inverse(body->objectPose) * state.pose;
    }
    // An own object's flags depend on having a body, so it is made anew. For a solid collider the
    // flag simply waits until it next needs an object of its own.
    state.ownDirty = true;
}

// Replaces the shape without freeing one that Bullet still points at. A shape in a body's use goes
// to `retired` until BuildBody has let go of it; otherwise the collider's own object is removed
// first and PlaceOwn makes another.
void PhysicsWorld::Impl::RebuildShape(ColliderState& state) {
    state.shapeDirty = false;
    ++shapesBuilt;
    std::string problem;
    const ScaledShape scaled = Scale(state.key, state.scale, &problem);
    if (!problem.empty())
        Log::Warning("[physics] " + PathOf(state.collider->object()) + ": " + problem);
    std::unique_ptr<btCollisionShape> shape(MakeShape(scaled));
    // Lets a query that is handed only a compound's child shape find its collider.
    shape->setUserPointer(&state);
    if (state.InBodyShape()) {
        state.body->shapeDirty = true;
        if (state.shape)
            state.body->retired.push_back(std::move(state.shape));  // may be in the body's shape
    } else {
        RemoveOwn(state);
        state.ownDirty = true;
    }
    state.shape = std::move(shape);
}

void PhysicsWorld::Impl::RemoveOwn(ColliderState& state) {
    if (!state.own)
        return;
    // The world holds a plain pointer, so the object must leave it before it is freed.
    world_->removeCollisionObject(state.own.get());
    state.own.reset();
}

void PhysicsWorld::Impl::PlaceOwn(ColliderState& state) {
    if (state.ownDirty || !state.own) {
        state.ownDirty = false;
        RemoveOwn(state);
        state.own = std::make_unique<btCollisionObject>();
        btCollisionObject& own = *state.own;
        own.setCollisionShape(state.shape.get());
        own.setUserIndex(kColliderProxy);
        own.setUserPointer(&state);
        own.setFriction(state.key.friction);
        int flags = state.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // Overlaps are still found for a trigger, but they push nothing.
        if (state.key.isTrigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        own.setCollisionFlags(flags);
        // A static collider sleeps: Bullet leaves its bounds alone until the game moves it. A
        // trigger that follows a body stays awake to be tested against static colliders.
        own.forceActivationState(state.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        own.setWorldTransform(ToBt(state.pose));
        world_->addCollisionObject(&own, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    } else if (state.readd) {
        world_->removeCollisionObject(state.own.get());
        world_->addCollisionObject(state.own.get(), btBroadphaseProxy::AllFilter,
                                   btBroadphaseProxy::AllFilter);
    } else if (state.moved) {
        state.own->setWorldTransform(ToBt(state.pose));
        // Updates the bounds at once, so that a query right after this Sync finds the collider in
        // its new place.
        world_->updateSingleAabb(state.own.get());
    }
}

// Gives the body the shape its solids make: the one shape itself, an empty shape, or a compound.
// It leaves the body outside the world with settingsDirty set, so PlaceBody must go on to
// ApplySettings and AddBody.
void PhysicsWorld::Impl::BuildBody(BodyState& body) {
    body.shapeDirty = false;
    if (body.rb)
        RemoveBody(body);
    btCollisionShape* shape = nullptr;
    body.compound.reset();
    body.offset = Pose{};
    if (body.solids.size() == 1) {
        // One shape: the body is placed at the shape's centre, which is also its centre of mass.
        shape = body.solids.front()->shape.get();
        // With the object at y = 3 and the shape's centre 1 above it, the Bullet body sits at y =
        // 4. WriteBack takes the offset off again.
        body.offset = body.solids.front()->rel;
    } else if (body.solids.empty()) {
        if (!body.empty)
            body.empty = std::make_unique<btEmptyShape>();
        shape = body.empty.get();
    } else {
        body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
        for (const ColliderState* solid : body.solids)
            body.compound->addChildShape(ToBt(solid->rel), solid->shape.get());
        shape = body.compound.get();
    }
    // Not before this point: the old compound, dropped above, could still point at these shapes.
    body.retired.clear();
    if (!body.rb) {
        // The mass of 1 is only a start; ApplySettings puts in the real one with its inertia.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        body.rb = std::make_unique<btRigidBody>(info);
        body.rb->setUserIndex(kBodyProxy);
        body.rb->setUserPointer(&body);
        // Only a new Bullet body takes the component's stored velocities. A rebuild keeps the same
        // btRigidBody, and with it the motion it has.
        body.rb->setLinearVelocity(ToBt(body.body->velocity_));
        body.rb->setAngularVelocity(ToBt(body.body->angularVelocity_));
        body.rb->setRestitution(0.0f);
    } else {
        body.rb->setCollisionShape(shape);
    }
    // Bullet has one friction per object: a body takes its first solid collider's.
    body.rb->setFriction(body.solids.empty() ? 0.5f : body.solids.front()->key.friction);
    body.rb->setWorldTransform(ToBt(body.objectPose * body.offset));
    // With both transforms equal, Bullet sees no movement from the change of shape or offset.
    body.rb->setInterpolationWorldTransform(body.rb->getWorldTransform());
    body.settingsDirty = true;  // the mass properties follow the shape
    body.childrenMoved = false;
}

void PhysicsWorld::Impl::ApplySettings(BodyState& body) {
    body.settingsDirty = false;
    BodySettings& settings = body.settings;
    btRigidBody& rb = *body.rb;
    // Written as a negation so that NaN is caught along with zero and negative masses.
    if (!(settings.mass > 0.0f) || !std::isfinite(settings.mass)) {
        Log::Warning("[physics] " + PathOf(body.body->object()) + ": RigidBody.mass must be above 0, got " +
                     std::to_string(settings.mass) + "; using 1");
        settings.mass = 1.0f;
        body.body->mass = 1.0f;  // so that the warning is not repeated
    }
    const int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (settings.kinematic) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet reads mass 0 as immovable: contacts cannot push the body, and only its object
        // moves it.
        rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        rb.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        rb.setCollisionFlags(flags);
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        rb.getCollisionShape()->calculateLocalInertia(settings.mass, inertia);
        rb.setMassProps(settings.mass, inertia);
    }
    rb.updateInertiaTensor();
    // The factors apply to the world's axes: 0 blocks all turning about that axis, 1 leaves it
    // free.
    const btVector3 free(settings.freeze[0] ? 0.0f : 1.0f, settings.freeze[1] ? 0.0f : 1.0f,
                         settings.freeze[2] ? 0.0f : 1.0f);
    rb.setAngularFactor(free);
    rb.setAngularVelocity(rb.getAngularVelocity() * free);  // a spin about a frozen axis stops
    // Drag per second as Bullet's damping, which keeps (1 - d) of the velocity per second.
    rb.setDamping(1.0f - std::exp(-std::max(0.0f, settings.drag)), 1.0f - std::exp(-kAngularDrag));
    // Bodies never sleep: they are few, and a sleeping one would miss static triggers.
    rb.forceActivationState(DISABLE_DEACTIVATION);
    // Bullet sorts bodies into moving and static ones when they are added, and AddBody sets the
    // gravity, so new settings take hold only through a re-add.
    body.readd = true;
}

// The gravity flag must be set before addRigidBody, which otherwise gives a dynamic body the
// world's gravity.
void PhysicsWorld::Impl::AddBody(BodyState& body) {
    btRigidBody& rb = *body.rb;
    if (body.settings.useGravity)
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(&rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Adding with the flag set leaves the body's gravity as it was, so a pull from the time before
    // useGravity was switched off is cleared here.
    if (!body.settings.useGravity || body.settings.kinematic)
        rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
}

void PhysicsWorld::Impl::RemoveBody(BodyState& body) {
    // A body that was never added, or that BuildBody has already taken out, is passed over, so
    // callers need not check.
    if (body.rb->isInWorld())
        world_->removeRigidBody(body.rb.get());
}

// Carries out the flags in the order they depend on each other: the shape first, then the mass
// properties that need it, then adding to the world, then the pose.
void PhysicsWorld::Impl::PlaceBody(BodyState& body) {
    bool place = body.moved;
    if (body.shapeDirty || !body.rb) {
        BuildBody(body);
        place = true;
    } else if (body.childrenMoved) {
        body.childrenMoved = false;
        if (body.compound) {
            for (std::size_t i = 0; i < body.solids.size(); ++i)
                body.compound->updateChildTransform(static_cast<int>(i), ToBt(body.solids[i]->rel), false);
            // The children were moved without updating the bounds each time; this does it once for
            // all of them.
            body.compound->recalculateLocalAabb();
        } else if (body.solids.size() == 1) {
            // A lone shape is not a child of anything, so its shift becomes the body's offset.
            body.offset = body.solids.front()->rel;
        }
        place = true;
    }
    if (body.settingsDirty)
        ApplySettings(body);
    // BuildBody takes an existing body out of the world, and the second test brings it back even
    // when no flag asks for it.
    if (body.readd || !body.rb->isInWorld()) {
        body.readd = false;
        RemoveBody(body);
        AddBody(body);
    }
    if (place) {
        // A kinematic body follows its object (Bullet works out its velocity from the move); a
        // dynamic one whose object the game moved is teleported there and keeps its velocity.
        btRigidBody& rb = *body.rb;
        rb.setWorldTransform(ToBt(body.objectPose * body.offset));
        if (body.Dynamic())
            rb.setInterpolationWorldTransform(rb.getWorldTransform());
        world_->updateSingleAabb(&rb);
    }
    body.moved = false;
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& body : bodies_) {
        if (!body || !body->rb || !body->Dynamic())
            continue;
        SceneObject& object = body->body->object();
        // Undoes objectPose * offset from PlaceBody: a Bullet body at y = 4 with an offset of 1
        // puts the object at y = 3. Kinematic bodies are skipped above, as there the object leads.
        const Pose pose = ToPose(body->rb->getWorldTransform()) * Inverse(body->offset);
        object.SetPositionAndRotation(pose.position, pose.rotation);
        body->objectPose = pose;
        // Taken after the object is moved, so that the next Sync compares against this pose and
        // does not mistake the step's own movement for a teleport by the game.
        Capture(object, body->chain);
        // Bullet refreshes bounds at the start of a step; queries before the next one need them now.
        world_->updateSingleAabb(body->rb.get());
    }
}

}  // namespace platform

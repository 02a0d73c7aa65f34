// Which pairs Bullet builds, and which of them touch after a step.

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"

namespace platform {

using namespace physics_detail;

namespace {

// Resting solid contacts hover around zero distance; a little slack keeps a body that lies on
// the ground from starting and ending its collision every other step. Triggers need overlap.
constexpr btScalar kSolidTouchDistance = 0.005f;
constexpr btScalar kTriggerTouchDistance = 0.0f;

struct Facts {
    bool ours = false;
    const BodyState* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
};

Facts FactsOf(const btCollisionObject& object) {
    Facts facts;
    if (object.getUserIndex() == kBodyProxy) {
        const auto* body = static_cast<const BodyState*>(object.getUserPointer());
        facts.ours = !body->solids.empty();  // a body without solid colliders touches nothing itself
        facts.body = body;
        facts.dynamic = body->Dynamic();
        facts.layer = body->layer;
    } else if (object.getUserIndex() == kColliderProxy) {
        const auto* state = static_cast<const ColliderState*>(object.getUserPointer());
        facts.ours = true;
        facts.body = state->body;
        facts.trigger = state->key.isTrigger;
        facts.layer = state->layer;
    }
    return facts;
}

}  // namespace

bool PhysicsWorld::Impl::Meet(const btCollisionObject& a, const btCollisionObject& b) const {
    const Facts fa = FactsOf(a);
    const Facts fb = FactsOf(b);
    if (!fa.ours || !fb.ours)
        return false;
    if (!fa.body && !fb.body)
        return false;  // static colliders never meet
    if (fa.body == fb.body)
        return false;  // parts of one body
    if (!fa.trigger && !fb.trigger && !fa.dynamic && !fb.dynamic)
        return false;  // kinematic and static solids neither push each other nor report
    return LayersCollide(fa.layer, fb.layer);
}

ColliderState* PhysicsWorld::Impl::ColliderAt(const btCollisionObject& object, int childIndex) const {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
            return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<ColliderState*>(shape->getUserPointer());
}

ContactDispatch::Side PhysicsWorld::Impl::SideOf(const ColliderState& state) const {
    return {state.collider, state.seq, state.body ? &state.body->body->object() : nullptr};
}

// The exact contacts: Bullet's manifolds of the step, not the padded bounds of its broadphase.
void PhysicsWorld::Impl::CollectContacts() {
    contacts_.BeginStep();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
        const int points = manifold.getNumContacts();
        if (points == 0)
            continue;
        const btCollisionObject& a = *manifold.getBody0();
        const btCollisionObject& b = *manifold.getBody1();
        // For a compound, a point's index says which child (collider) it belongs to.
        const bool compound = a.getCollisionShape()->isCompound() || b.getCollisionShape()->isCompound();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            const ColliderState* ca = ColliderAt(a, point.m_index0);
            const ColliderState* cb = ColliderAt(b, point.m_index1);
            if (!ca || !cb)
                continue;
            const bool trigger = ca->key.isTrigger || cb->key.isTrigger;
            if (point.getDistance() > (trigger ? kTriggerTouchDistance : kSolidTouchDistance))
                continue;
            contacts_.Found(SideOf(*ca), SideOf(*cb), trigger);
            if (!compound)
                break;  // every point of this manifold is the same pair
        }
    }
    contacts_.EndStep();
}

void PhysicsWorld::Impl::DeliverContacts(World& world) {
    CollectContacts();
    if (!contacts_.HasEvents())
        return;
    world.RunFirstActive();  // a component made during the step hears its first contacts
    contacts_.Deliver();
}

}  // namespace platform

/*
 * Keeps a tree of objects consistent while poses, parents, active flags and components change.
 * Poses are stored relative to the parent, and world values are worked out on each call by walking
 * up the chain. Such a change takes a new reading of the world's clock and stamps it on the object
 * and its ancestors. Pose, layer and parent changes also queue the object with physics, if any
 * collider or body is counted on it or below. Activating objects and registering components is
 * left to the world, and asked for here only once the object is live.
 */
#include "platform/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace platform {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), changedAt_(++world.changeClock_), changedBelowAt_(changedAt_) {}

SceneObject::~SceneObject() {
    // Physics was handed this object by reference when it was queued, so it has to be told before
    // the object goes.
    if (physicsQueued_)
        world_->engine().physics().ForgetObject(*this);
}

void SceneObject::QueueForPhysics() {
    // While this is set, NotePhysicsChange does not queue the object again, so many moves cost one
    // entry until ClearPhysicsQueued.
    physicsQueued_ = true;
    world_->engine().physics().ObjectChanged(*this);
}

void SceneObject::CountPhysicsPart(int delta) {
    physicsHere_ += delta;
    AddPhysicsBelow(delta);
}

void SceneObject::AddPhysicsBelow(int delta) {
    // The walk starts at this object, so physicsBelow_ counts its own parts as well as its
    // descendants'.
    for (SceneObject* at = this; at; at = at->parent_)
        at->physicsBelow_ += delta;
}

void SceneObject::NoteChange() {
    // Incrementing first makes the stamp greater than every earlier reading, which the strict > in
    // ChangedSince relies on.
    changedAt_ = ++world_->changeClock_;
    NoteChangeBelow(changedAt_);
}

void SceneObject::NoteChangeBelow(std::uint64_t stamp) {
    // Overwriting without a comparison is enough because callers pass a reading just taken, the
    // highest so far.
    for (SceneObject* at = this; at; at = at->parent_)
        at->changedBelowAt_ = stamp;
}

void SceneObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    world_->NoteListingChange();
}

void SceneObject::SetLayer(int layer) {
    PC_ASSERT(layer >= 0 && layer < 32,
              "Layers are numbered 0 to 31: look the number up by the layer's name.");
    if (layer_ == layer)
        return;
    layer_ = layer;
    // Physics hears of a new layer, but no change stamp is taken: pose, parent, active flag and
    // components are what stamps cover.
    NotePhysicsChange();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    NoteChange();
    // An object that is not live yet only records the flag.
    if (!live_)
        return;
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
    // An object with its own flag set under an inactive parent gives false here. The world is
    // called only when the result differs from the state held.
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_)
        return;
    if (now) {
        world_->Activate(*this);
    } else {
        world_->Deactivate(*this);
    }
}

bool SceneObject::survivesSceneLoads() const {
    for (const SceneObject* at = this; at; at = at->parent_) {
        if (at->survivesLoads_)
            return true;
    }
    return false;
}

SceneObject* SceneObject::root() {
    SceneObject* at = this;
    while (at->parent_)
        at = at->parent_;
    return at;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    PC_ASSERT(parent != this, "An object cannot be its own parent.");
    // Walking up from the new parent finds this object if the link would close a loop, in which
    // every walk up the parents would run forever.
    for (SceneObject* up = parent; up; up = up->parent_) {
        PC_ASSERT(up != this, "An object cannot be parented under its own child: detach the child first.");
    }
    if (parent == parent_)
        return;
    // The world pose has to be read while the old parent is still linked, since it is derived
    // through that chain.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = localScale_ * (parent_ ? parent_->localScale_ : glm::vec3(1.0f));
    // The whole subtree's count moves along: with 3 parts carried, the old ancestors lose 3 and
    // the new ones gain 3.
    const int carried = physicsBelow_;
    NotePhysicsChange();
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_->AddPhysicsBelow(-carried);
        // NoteChange further down walks only the new chain, so the old ancestors get their stamp
        // here.
        parent_->NoteChangeBelow(++world_->changeClock_);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->AddPhysicsBelow(carried);
    }
    NoteChange();
    if (keepWorldPose) {
        // These setters convert through parent_, which is the new parent by now.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        if (parent_) {
            const glm::vec3 parentScale = parent_->localScale_;
            localScale_ = worldScale / parentScale;
        } else {
            localScale_ = worldScale;
        }
    }
    if (live_)
        RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* child : children_) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view path) {
    SceneObject* at = this;
    // For "Arm/Hand" the first pass finds Arm and leaves "Hand", the second finds Hand and leaves
    // nothing. A missing name makes the pointer null and ends the loop.
    while (at && !path.empty()) {
        const auto [name, rest] = SplitPath(path);
        at = at->FindChild(name);
        path = rest;
    }
    return at;
}

std::pair<std::string_view, std::string_view> SceneObject::SplitPath(std::string_view path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos)
        return {path, {}};
    // Both views point into the caller's text and live no longer than it. "Arm/" gives "Arm" and
    // an empty rest.
    return {path.substr(0, slash), path.substr(slash + 1)};
}

void SceneObject::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    NotePoseChange();
}

glm::mat4 SceneObject::LocalMatrix() const {
    // Translation times rotation times scale, written out: the same matrix without two products.
    const glm::mat3 turn = glm::mat3_cast(localRotation_);
    // glm takes columns: the three turned axes, each stretched by its scale, then the position
    // with w = 1.
    return glm::mat4(glm::vec4(turn[0] * localScale_.x, 0.0f), glm::vec4(turn[1] * localScale_.y, 0.0f),
                     glm::vec4(turn[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
}

glm::mat4 SceneObject::LocalToWorld() const {
    const glm::mat4 local = LocalMatrix();
    return parent_ ? parent_->LocalToWorld() * local : local;
}

glm::vec3 SceneObject::position() const {
    // The local position is already in the parent's space, so this object's own rotation and scale
    // play no part.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void SceneObject::SetPosition(const glm::vec3& position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    NotePoseChange();
}

void SceneObject::SetRotation(const glm::quat& rotation) {
    // World rotation is parent times local, so local is the parent's inverse times world: under a
    // parent turned 30 degrees about y, a world turn of 90 is stored as 60.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
    NotePoseChange();
}

void SceneObject::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 SceneObject::forward() const {
    return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 SceneObject::right() const {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 SceneObject::up() const {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
    // Scale, turn and move by each object up the chain: what LocalToWorld's product does to the
    // point, without making the matrices (positions are read many times a frame).
    const glm::vec3 here = localPosition_ + localRotation_ * (localScale_ * local);
    // With scale 2, no turn and position (5, 0, 0), the local point (1, 0, 0) becomes (7, 0, 0),
    // which the parent then treats as a point in its own space.
    return parent_ ? parent_->TransformPoint(here) : here;
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
    // Needs a non-zero scale on every axis up the chain, as the matrix has no inverse otherwise.
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

glm::vec3 SceneObject::TransformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

void SceneObject::RotateLocal(const glm::vec3& axis, float degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would be the
    // parent's. The axis may have any length but zero.
    localRotation_ =
        glm::normalize(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
    NotePoseChange();
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    PC_ASSERT(type.IsComponent(), "AddComponent takes a component type that can be made (not abstract).");
    std::unique_ptr<Component> component = type.CreateComponent();
    Component* raw = component.get();
    AttachComponent(std::move(component), type);
    return raw;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
    PC_ASSERT(!destroyPending_, "Do not add components to an object that is being destroyed.");
    // The owner and type are filled in before the world gets to see the component through
    // Register.
    component->object_ = this;
    component->type_ = &type;
    Component& added = *component;
    components_.push_back(std::move(component));
    NoteChange();
    if (live_)
        world_->Register(added);
}

}  // namespace platform

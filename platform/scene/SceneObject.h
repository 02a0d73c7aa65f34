#pragma once
// A scene object: name, tag, layer, active flag, a place in the hierarchy, a transform and a
// list of components. Objects are made by the World (from content, templates or code) and
// destroyed at the end of the frame in which Destroy was asked.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class World;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // Own flag, and whether it and every parent are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy. SetParent keeps the world pose unless told otherwise; nullptr detaches.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    SceneObject* FindChild(std::string_view name) const;  // direct children only
    // Follows child names below this object: "Arm/Hand" is the child Arm's child Hand; an empty
    // path is this object. Null when a name is missing.
    SceneObject* FindDescendant(std::string_view path);
    // Splits an object path "Root/Arm/Hand" into its first name and the rest ("Root", "Arm/Hand").
    static std::pair<std::string_view, std::string_view> SplitPath(std::string_view path);
    SceneObject* root();

    // Transform: local values relative to the parent, world values derived from the chain.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition_ = position;
        NotePoseChange();
    }
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale) {
        localScale_ = scale;
        NotePoseChange();
    }
    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 forward() const;  // +z of the object in world space
    glm::vec3 right() const;    // +x
    glm::vec3 up() const;       // +y
    glm::mat4 LocalToWorld() const;
    // The local values as one matrix: LocalToWorld is the parent's times this.
    glm::mat4 LocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    // Turns about an axis of the object's own frame (local) by degrees.
    void RotateLocal(const glm::vec3& axis, float degrees);

    // Components.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object, then its descendants depth-first; includeInactive also visits
    // inactive descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;  // this object, then its parents
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool IsBeingDestroyed() const { return destroyPending_; }
    bool survivesSceneLoads() const;
    // How many times the object pool took this copy back (0 for an object never recycled).
    // A SpawnHandle remembers it, so that it reads as none once the copy went back, even after
    // the pool hands the same copy out again.
    std::uint32_t recycleCount() const { return recycleCount_; }

    // --- Change stamps ------------------------------------------------------------------
    // Readings of the world's change clock (World::changeClock): when this object last changed
    // its local pose, parent, active flag or components, and when that last happened to it or to
    // anything below it. Something worked out from an object and kept (the box around what it
    // draws) stays good while nothing it depends on changed after the reading taken with it.
    std::uint64_t changedAt() const { return changedAt_; }
    std::uint64_t changedBelowAt() const { return changedBelowAt_; }
    // It or a parent changed after `stamp`: its place in the world may differ.
    bool ChangedSince(std::uint64_t stamp) const {
        for (const SceneObject* at = this; at; at = at->parent_) {
            if (at->changedAt_ > stamp)
                return true;
        }
        return false;
    }
    // That, or something below it changed after `stamp`.
    bool ChangedBelowSince(std::uint64_t stamp) const {
        return changedBelowAt_ > stamp || ChangedSince(stamp);
    }
    // Stamps a change the setters do not see (a collider's size changed in place).
    void NoteChange();

    // --- Physics side ---------------------------------------------------------------------
    // The physics world counts the colliders and bodies that joined on each object, here and
    // below, so that a move, a new layer or a destruction tells it which ones to look at again
    // and an object without any costs nothing.
    void CountPhysicsPart(int delta);
    int physicsParts() const { return physicsHere_; }
    bool HasPhysicsBelow() const { return physicsBelow_ > 0; }
    void ClearPhysicsQueued() { physicsQueued_ = false; }
    void NotePhysicsChange() {
        if (physicsBelow_ > 0 && !physicsQueued_)
            QueueForPhysics();
    }

private:
    friend class World;
    friend class Component;
    friend class ObjectPool;
    explicit SceneObject(World& world, std::string name);
    void AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type);
    void RefreshActiveInHierarchy(bool parentActive);
    void QueueForPhysics();
    void AddPhysicsBelow(int delta);
    // A component known to be a T as a T.
    template <class T>
    static T* Cast(Component* component) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(component);
        else
            return dynamic_cast<T*>(component);
    }
    void NoteChangeBelow(std::uint64_t stamp);
    // The local pose changed: physics looks at its colliders again, kept work is stale.
    void NotePoseChange() {
        NotePhysicsChange();
        NoteChange();
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when the world activates the object
    bool destroyPending_ = false;
    bool survivesLoads_ = false;
    bool live_ = false;  // in the world's lists (a staged content object is not yet)
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::vector<std::unique_ptr<Component>> components_;
    int physicsHere_ = 0;   // joined colliders and bodies on this object
    int physicsBelow_ = 0;  // and on its descendants
    bool physicsQueued_ = false;
    std::uint32_t recycleCount_ = 0;
    std::uint64_t changedAt_ = 0;
    std::uint64_t changedBelowAt_ = 0;
};

}  // namespace platform

#include "platform/scene/TypeInfo.h"

namespace platform {

template <class T>
T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>() takes a component class");
    auto component = std::make_unique<T>();
    T* raw = component.get();
    AttachComponent(std::move(component), TypeOf<T>());
    return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components_) {
        if (component->IsBeingDestroyed())
            continue;
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            // A final class has no subclasses: comparing the exact type is enough, and cheaper.
            if (typeid(*component) == typeid(T))
                return static_cast<T*>(component.get());
        } else if (component->type().template Is<T>(*component)) {
            return Cast<T>(component.get());
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (component->IsBeingDestroyed())
            continue;
        if (component->type().template Is<T>(*component))
            found.push_back(Cast<T>(component.get()));
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && live_)
        return nullptr;
    if (T* own = GetComponent<T>())
        return own;
    for (SceneObject* child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* at = this; at; at = at->parent_) {
        if (T* found = at->GetComponent<T>())
            return found;
    }
    return nullptr;
}

}  // namespace platform

#pragma once
// Every live scene object and component, and the walks that call their hooks. The Engine
// drives the walks once per frame in a fixed order (Engine::RunFrame). Structural changes made
// during a walk are applied after it: new components join the walks from the next one on, and
// destruction happens at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/content/FieldReaders.h"
#include "platform/scene/SceneObject.h"
#include "platform/schedule/Scheduler.h"

namespace platform {

class Engine;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }
    Scheduler& scheduler() { return scheduler_; }

    // A new, active, empty object (at the root, or under parent keeping local values zero).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of a template at a world position and rotation, under parent or at the root.
    // The copy's components are created at once (OnCreated, OnEnabled) and start next frame.
    SceneObject* Instantiate(const TemplateRef& what, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr);
    SceneObject* Instantiate(const TemplateRef& what, SceneObject* parent = nullptr);

    // Destroyed at the end of the frame (with the object's children and components).
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Keeps a root object (and its children) alive across single-scene loads.
    void KeepAcrossLoads(SceneObject* object);

    // Look-ups over active objects and active, enabled components, in creation order.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    SceneObject* FindByPath(std::string_view path) const;  // "Root/Child/Grandchild", active or not
    template <class T>
    T* FindFirst() const;
    // The first one for which `accept(T&)` is true.
    template <class T, class Accept>
    T* FindFirst(Accept accept) const;
    template <class T>
    std::vector<T*> FindAll() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::size_t ComponentCount() const { return components_.size(); }

    // --- Engine side -------------------------------------------------------------------
    // Objects built by the content loader: they exist but run no hook until adopted.
    std::unique_ptr<SceneObject> CreateStaged(std::string name);
    // Makes staged objects live (all of them, parents before children, as the loader made
    // them); components of active objects then get OnCreated and OnEnabled.
    void Adopt(std::vector<std::unique_ptr<SceneObject>> staged);
    // Destroys every object not kept across loads, now (used by scene loads between frames).
    void DestroyAllButSurvivors();
    void DestroyEverything();

    void RunFirstActive();
    void RunPhysicsStep();
    void RunFrame();
    void RunAfterFrame();
    void NotifySceneLoaded();
    // Carries out the destruction asked during the frame.
    void EndOfFrame();

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& component);
    // A staged copy of a template, its root under parent (keeping the template's local pose).
    std::vector<std::unique_ptr<SceneObject>> StageCopy(const TemplateRef& what, SceneObject* parent);
    void Activate(SceneObject& object);    // object became active in the hierarchy
    void Deactivate(SceneObject& object);  // object stopped being active in the hierarchy
    void RefreshChildren(SceneObject& object, bool parentActive);
    void StartRunning(Component& component);
    void StopRunning(Component& component);
    void MarkForDestroy(SceneObject& object);
    void DestroyNow(std::vector<SceneObject*> objects, std::vector<Component*> components);
    void Walk(std::vector<Component*>& list, unsigned bit, void (Component::*hook)());
    void MarkHooksChanged() { hooksChanged_ = true; }
    void Compact();

    Engine& engine_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // every live object, creation order
    std::vector<Component*> components_;                 // every live component, creation order
    std::vector<Component*> physicsStep_;
    std::vector<Component*> frame_;
    std::vector<Component*> afterFrame_;
    std::vector<Handle<Component>> firstActive_;  // waiting for OnFirstActive
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<SceneObject*> childScratch_;
    bool hooksChanged_ = false;
};

template <class T>
T* World::FindFirst() const {
    for (Component* component : components_) {
        if (!component->IsActiveAndEnabled())
            continue;
        if (auto* typed = dynamic_cast<T*>(component))
            return typed;
    }
    return nullptr;
}

template <class T, class Accept>
T* World::FindFirst(Accept accept) const {
    for (Component* component : components_) {
        if (!component->IsActiveAndEnabled())
            continue;
        if (auto* typed = dynamic_cast<T*>(component); typed && accept(*typed))
            return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindAll() const {
    std::vector<T*> found;
    for (Component* component : components_) {
        if (!component->IsActiveAndEnabled())
            continue;
        if (auto* typed = dynamic_cast<T*>(component))
            found.push_back(typed);
    }
    return found;
}

}  // namespace platform

#pragma once
// Every live scene object and component, and the walks that call their hooks. The Engine
// drives the walks once per frame in a fixed order (Engine::RunFrame). Structural changes made
// during a walk are applied after it: new components join the walks from the next one on, and
// destruction happens at the end of the frame.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
    // The same into `out` (cleared first), whose storage a caller that asks often keeps.
    void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    // The room `out` gets on its first search; a list reserved that far beforehand never grows.
    static constexpr std::size_t kFoundRoom = 64;
    SceneObject* FindByPath(std::string_view path) const;  // "Root/Child/Grandchild", active or not
    template <class T>
    T* FindFirst() const;
    // The first one for which `accept(T&)` is true.
    template <class T, class Accept>
    T* FindFirst(Accept accept) const;
    template <class T>
    std::vector<T*> FindAll() const;
    // The same into `found` (cleared first), reusing its storage: a look-up made every frame
    // allocates nothing once warm.
    template <class T>
    void FindAll(std::vector<T*>& found) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::size_t ComponentCount() const { return components_.size(); }
    // Counts every change of an object's pose, parent, active flag or components: what
    // SceneObject::changedAt compares with.
    std::uint64_t changeClock() const { return changeClock_; }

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
    // Into the look-ups and the walks of the hooks it runs.
    void Enlist(Component& component);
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
    // Components that run again go back into the walks, in creation order, before the next one.
    void Rewalk();
    void ListByType(Component& component);
    void UnlistByType(const std::unordered_set<const Component*>& gone);
    void MarkHooksChanged() { hooksChanged_ = true; }
    void Compact();

    Engine& engine_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // every live object, creation order
    std::vector<Component*> components_;                 // every live component, creation order

    // The live components of one exact type, in creation order. A look-up for T reads only the
    // lists whose type is a T, so it costs what it finds rather than the whole world.
    struct TypeList {
        std::vector<Component*> items;
    };
    struct TypeQuery {
        std::size_t listsSeen = 0;
        std::vector<const TypeList*> lists;  // the lists of types that are a T
        std::vector<const TypeList*> open;   // seen while empty: not yet known whether they are a T
        // FindAll's last answer (T pointers), good while listingChanges_ is still foundAt.
        std::uint64_t foundAt = 0;
        std::vector<void*> found;
    };
    template <class T>
    TypeQuery& QueryOf() const;
    template <class T>
    const std::vector<const TypeList*>& ListsOf() const;
    // What FindAll or FindAllWithTag may answer changed: a component joined or left the lists or
    // was switched on or off; an object was switched, re-tagged or is being destroyed.
    void NoteListingChange() { ++listingChanges_; }
    template <class T>
    static T* As(Component* component) {
        return SceneObject::Cast<T>(component);
    }
    template <class T>
    static std::uint64_t OrderOf(const T* typed) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<const Component*>(typed)->order_;
        else
            return dynamic_cast<const Component*>(typed)->order_;
    }
    // FindAllWithTag's last answer for each tag asked, good while listingChanges_ is still foundAt.
    struct TagQuery {
        std::string tag;
        std::uint64_t foundAt = 0;
        std::vector<SceneObject*> found;
    };
    mutable std::vector<TagQuery> tagQueries_;
    std::vector<std::unique_ptr<TypeList>> typeLists_;  // in the order their types first appeared
    std::unordered_map<const TypeInfo*, TypeList*> listOfType_;
    mutable std::unordered_map<const void*, TypeQuery> queries_;  // by a tag per T
    std::uint64_t nextOrder_ = 0;
    std::uint64_t changeClock_ = 0;
    std::uint64_t listingChanges_ = 1;
    std::vector<Component*> physicsStep_;
    std::vector<Component*> frame_;
    std::vector<Component*> afterFrame_;
    std::vector<Handle<Component>> firstActive_;     // waiting for OnFirstActive
    std::vector<Handle<Component>> firstActiveDue_;  // being run by RunFirstActive
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<SceneObject*> childScratch_;
    bool hooksChanged_ = false;
    // A walk passed over components that do not run (switched off, never created): they leave
    // the walks at the end of the frame, so that a scene full of hidden panels and pooled copies
    // is not walked over three times a frame, and come back through rewalk_ when they run.
    bool idleInWalks_ = false;
    std::vector<Component*> rewalk_;
    std::vector<Component*> rewalkTail_;  // storage of the merge into the walks
};

template <class T>
World::TypeQuery& World::QueryOf() const {
    static const char tag = 0;  // one per T
    return queries_[&tag];
}

template <class T>
const std::vector<const World::TypeList*>& World::ListsOf() const {
    TypeQuery& query = QueryOf<T>();
    auto isT = [](const TypeList& list) { return dynamic_cast<T*>(list.items.front()) != nullptr; };
    // A list can only be judged by a component in it; lists seen empty wait in `open`.
    std::erase_if(query.open, [&](const TypeList* list) {
        if (list->items.empty())
            return false;
        if (isT(*list))
            query.lists.push_back(list);
        return true;
    });
    for (; query.listsSeen < typeLists_.size(); ++query.listsSeen) {
        const TypeList* list = typeLists_[query.listsSeen].get();
        if (list->items.empty())
            query.open.push_back(list);
        else if (isT(*list))
            query.lists.push_back(list);
    }
    return query.lists;
}

template <class T>
T* World::FindFirst() const {
    return FindFirst<T>([](const T&) { return true; });
}

template <class T, class Accept>
T* World::FindFirst(Accept accept) const {
    T* first = nullptr;
    for (const TypeList* list : ListsOf<T>()) {
        for (Component* component : list->items) {
            if (first && component->order_ > first->order_)
                break;  // later than one already found in another list
            if (!component->IsActiveAndEnabled())
                continue;
            T* typed = As<T>(component);
            if (accept(*typed)) {
                first = typed;
                break;
            }
        }
    }
    return first;
}

template <class T>
std::vector<T*> World::FindAll() const {
    std::vector<T*> found;
    FindAll(found);
    return found;
}

template <class T>
void World::FindAll(std::vector<T*>& found) const {
    found.clear();
    TypeQuery& query = QueryOf<T>();
    // Asked again before anything joined, left or was switched: the same answer.
    if (query.foundAt == listingChanges_) {
        for (void* typed : query.found)
            found.push_back(static_cast<T*>(typed));
        return;
    }
    const std::vector<const TypeList*>& lists = ListsOf<T>();
    int listsFound = 0;
    for (const TypeList* list : lists) {
        const std::size_t before = found.size();
        for (Component* component : list->items) {
            if (component->IsActiveAndEnabled())
                found.push_back(As<T>(component));
        }
        listsFound += found.size() > before ? 1 : 0;
    }
    if (listsFound > 1) {
        std::sort(found.begin(), found.end(), [](const T* a, const T* b) { return OrderOf(a) < OrderOf(b); });
    }
    if (query.found.capacity() < kFoundRoom)
        query.found.reserve(kFoundRoom);
    query.found.assign(found.begin(), found.end());
    query.foundAt = listingChanges_;
}

}  // namespace platform

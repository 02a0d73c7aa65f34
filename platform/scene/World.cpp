/*
 * Holds the live scene objects and takes their components from creation through the per-frame
 * walks to destruction. Register and Adopt put a component into the type lists and the walks, and
 * activation calls OnCreated, then StartRunning. That queues it in firstActive_, and Walk skips it
 * until RunFirstActive has marked it started. Switching off only clears running_; Compact later
 * drops idle components from the walks, and Rewalk merges them back by order_, so the walks stay
 * in creation order. Destroy marks and queues, and EndOfFrame frees through DestroyNow. Kept
 * look-up answers last until listingChanges_ moves.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <unordered_set>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"

namespace platform {

World::World(Engine& engine) : engine_(engine), scheduler_(engine.time()) {}

// The last hooks run inside the destructor body, while the scheduler and the lists they may use
// still exist; members are destroyed only after the body ends.
World::~World() {
    DestroyEverything();
}

// --- Creation -----------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& object = *owned;
    if (parent)
        object.SetParent(parent, false);
    object.live_ = true;
    objects_.push_back(std::move(owned));
    // A root passes true, since nothing above it can be inactive.
    object.RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    return object;
}

std::unique_ptr<SceneObject> World::CreateStaged(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
}

void World::Adopt(std::vector<std::unique_ptr<SceneObject>> staged) {
    // Tells the tops apart from their descendants. If A and its child B are staged under a live P,
    // only A is a top: A's parent is not in the set, B's is.
    std::unordered_set<const SceneObject*> incoming;
    for (const auto& object : staged)
        incoming.insert(object.get());
    std::vector<SceneObject*> tops;  // staged objects whose parent is live or none
    for (auto& owned : staged) {
        SceneObject& object = *owned;
        PC_ASSERT(!object.live_, "Adopt takes staged objects only (made with CreateStaged).");
        object.live_ = true;
        if (!object.parent_ || !incoming.contains(object.parent_))
            tops.push_back(&object);
        // Only the pointer moves, so the object reference stays valid below.
        objects_.push_back(std::move(owned));
        for (auto& component : object.components_)
            Enlist(*component);
    }
    // Hooks start only once the whole batch is live and enlisted. Refreshing the tops is enough,
    // because activation passes down to the children through RefreshChildren.
    for (SceneObject* top : tops)
        top->RefreshActiveInHierarchy(top->parent_ ? top->parent_->activeInHierarchy_ : true);
}

SceneObject* World::Instantiate(const TemplateRef& what, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent) {
    std::vector<std::unique_ptr<SceneObject>> staged = StageCopy(what, parent);
    SceneObject* root = staged.front().get();
    // The pose is set while the copy is still staged, so OnCreated and OnEnabled, which Adopt may
    // call, already find it in place.
    root->SetPositionAndRotation(position, rotation);
    Adopt(std::move(staged));
    return root;
}

SceneObject* World::Instantiate(const TemplateRef& what, SceneObject* parent) {
    std::vector<std::unique_ptr<SceneObject>> staged = StageCopy(what, parent);
    SceneObject* root = staged.front().get();
    Adopt(std::move(staged));
    return root;
}

std::vector<std::unique_ptr<SceneObject>> World::StageCopy(const TemplateRef& what, SceneObject* parent) {
    PC_ASSERT(what != nullptr,
              "Instantiate needs a template: check that the template field is set in content.");
    std::vector<std::unique_ptr<SceneObject>> staged = engine_.content().BuildTemplate(*what, *this);
    if (parent)
        staged.front()->SetParent(parent, false);
    return staged;
}

void World::ListByType(Component& component) {
    NoteListingChange();
    // Numbers only grow, so appending keeps the type lists and walks sorted by order_. Rewalk's
    // merge and the early break in FindFirst depend on that.
    component.order_ = nextOrder_++;
    TypeList*& list = listOfType_[component.type_];
    if (!list) {
        // Each list is allocated on its own because queries keep pointers to it while typeLists_
        // grows. A list that empties is kept too, since listsSeen counts positions in typeLists_.
        typeLists_.push_back(std::make_unique<TypeList>());
        list = typeLists_.back().get();
    }
    list->items.push_back(&component);
}

// Reads type_ from every component in the set, so it must run before they are freed. Collecting
// the touched lists first means each is swept once, however many of its components go.
void World::UnlistByType(const std::unordered_set<const Component*>& gone) {
    NoteListingChange();
    std::unordered_set<TypeList*> touched;
    for (const Component* component : gone) {
        if (auto at = listOfType_.find(component->type_); at != listOfType_.end())
            touched.insert(at->second);
    }
    for (TypeList* list : touched)
        std::erase_if(list->items, [&](const Component* component) { return gone.contains(component); });
}

// Components enter the walks whether or not they run; Walk passes over idle ones. Clearing hooks_
// keeps a component out of the walks only: OnCreated, OnEnabled and the other switching hooks do
// not test it.
void World::Enlist(Component& component) {
    components_.push_back(&component);
    ListByType(component);
    // A run that draws nothing has no use for what these hooks would do.
    if (!engine_.config().draws && component.type_ && component.type_->drawingOnly())
        component.hooks_ = 0;
    if (component.hooks_ & kHookPhysicsStep)
        physicsStep_.push_back(&component);
    if (component.hooks_ & kHookFrame)
        frame_.push_back(&component);
    if (component.hooks_ & kHookAfterFrame)
        afterFrame_.push_back(&component);
}

void World::Register(Component& component) {
    Enlist(component);
    SceneObject& object = component.object();
    // On an inactive object, creation is left to Activate, which calls OnCreated the first time
    // the object becomes active.
    if (!object.activeInHierarchy_)
        return;
    NoteListingChange();
    // Set before the hook, so that an activation caused by the hook does not create the component
    // a second time.
    component.created_ = true;
    component.OnCreated();
    // Tested again because OnCreated may have disabled the component, switched its object off or
    // destroyed it.
    if (component.enabled_ && object.activeInHierarchy_ && !component.destroyPending_)
        StartRunning(component);
}

// --- Activation ---------------------------------------------------------------------------

void World::Activate(SceneObject& object) {
    NoteListingChange();
    object.activeInHierarchy_ = true;
    // Goes by index because a hook may add components and make the vector reallocate. One added
    // that way is already created and running through Register, so the tests below pass over it.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.destroyPending_)
            continue;
        if (!component.created_) {
            NoteListingChange();  // a hook below may look
            component.created_ = true;
            component.OnCreated();
        }
        if (!object.activeInHierarchy_)
            return;  // a hook switched the object off again
        if (component.enabled_ && !component.running_)
            StartRunning(component);
    }
    RefreshChildren(object, true);
}

void World::Deactivate(SceneObject& object) {
    NoteListingChange();
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        StopRunning(component);
        // Done even for components that were not running, as StopRunning returns early for those.
        // Invokes are not cancelled here; that happens in DestroyNow.
        scheduler_.StopRoutines(component);  // routines end with their object's activity
    }
    RefreshChildren(object, false);
}

void World::RefreshChildren(SceneObject& object, bool parentActive) {
    // Hooks may reparent children: walk the list as it was, kept in a shared scratch list (used
    // as a stack by the nested calls) so that switching objects on and off allocates nothing.
    const std::size_t start = childScratch_.size();
    childScratch_.insert(childScratch_.end(), object.children_.begin(), object.children_.end());
    const std::size_t end = childScratch_.size();
    for (std::size_t i = start; i < end; ++i) {
        if (parentActive && !object.activeInHierarchy_)
            break;  // a hook switched the object off again
        childScratch_[i]->RefreshActiveInHierarchy(parentActive);
    }
    childScratch_.resize(start);
}

void World::StartRunning(Component& component) {
    component.running_ = true;
    // A component Compact took out of the walks waits in rewalk_ for the next Walk. The flag keeps
    // it from being queued, and so merged, twice.
    if (!component.walked_) {
        component.walked_ = true;
        rewalk_.push_back(&component);
    }
    component.OnEnabled();
    // May queue the same component twice if it goes off and on before its first run;
    // RunFirstActive skips the second entry through started_.
    if (!component.started_)
        firstActive_.emplace_back(&component);
}

void World::StopRunning(Component& component) {
    if (!component.running_)
        return;
    // Cleared before the hook, so a nested call from OnDisabled returns at once. The walk lists
    // are left alone, since one of them may be in the middle of a walk.
    component.running_ = false;
    component.OnDisabled();
}

// --- Look-ups ---------------------------------------------------------------------------

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (object->activeInHierarchy_ && !object->destroyPending_ && object->tag_ == tag)
            return object.get();
    }
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    FindAllWithTag(tag, found);
    return found;
}

void World::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    // A caller's list kept between searches gets its room on the first: a later search that
    // finds more than ever does not grow it.
    if (out.capacity() < kFoundRoom)
        out.reserve(kFoundRoom);
    auto known = std::find_if(tagQueries_.begin(), tagQueries_.end(),
                              [&](const TagQuery& query) { return query.tag == tag; });
    if (known == tagQueries_.end()) {
        // The new entry starts at foundAt 0 while listingChanges_ starts at 1, so its first search
        // always scans the objects.
        tagQueries_.push_back(TagQuery{std::string(tag), 0, {}});
        // The push may have reallocated the list, so the iterator is taken afresh.
        known = tagQueries_.end() - 1;
        known->found.reserve(kFoundRoom);
    }
    // Asked again before anything was switched, re-tagged or destroyed: the same answer.
    if (known->foundAt != listingChanges_) {
        known->found.clear();
        for (const auto& object : objects_) {
            if (object->activeInHierarchy_ && !object->destroyPending_ && object->tag_ == tag)
                known->found.push_back(object.get());
        }
        known->foundAt = listingChanges_;
    }
    out.assign(known->found.begin(), known->found.end());
}

SceneObject* World::FindByPath(std::string_view path) const {
    const auto [rootName, rest] = SceneObject::SplitPath(path);
    for (const auto& object : objects_) {
        // The first root with this name decides: a later root of the same name is not tried, even
        // if the first has no such descendant.
        if (!object->parent_ && !object->destroyPending_ && object->name_ == rootName)
            return object->FindDescendant(rest);
    }
    return nullptr;
}

// --- Destruction --------------------------------------------------------------------------

void World::Destroy(SceneObject* object) {
    // Marks reach down to children, so asking for a child of an object already marked adds nothing
    // either.
    if (!object || object->destroyPending_)
        return;
    MarkForDestroy(*object);
    object->NoteChange();  // its components no longer count
    destroyObjects_.push_back(object);
}

void World::MarkForDestroy(SceneObject& object) {
    NoteListingChange();
    object.destroyPending_ = true;
    object.NotePhysicsChange();  // its colliders take part in nothing from now on
    for (auto& component : object.components_)
        component->destroyPending_ = true;
    for (SceneObject* child : object.children_)
        MarkForDestroy(*child);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending_)
        return;
    component->destroyPending_ = true;
    component->object_->NotePhysicsChange();
    component->object_->NoteChange();
    destroyComponents_.push_back(component);
}

void World::KeepAcrossLoads(SceneObject* object) {
    PC_ASSERT(object != nullptr, "KeepAcrossLoads needs an object.");
    // DestroyAllButSurvivors reads the flag on roots only, so on a child it would have no effect.
    PC_ASSERT(object->parent_ == nullptr,
              "Only a root object can be kept across scene loads: detach it first.");
    object->survivesLoads_ = true;
}

void World::EndOfFrame() {
    // OnDestroyed may destroy more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The exchange leaves both queues empty before any hook runs, so requests made by
        // OnDisabled or OnDestroyed gather there for the next round.
        DestroyNow(std::exchange(destroyObjects_, {}), std::exchange(destroyComponents_, {}));
    }
    if (hooksChanged_ || idleInWalks_)
        Compact();
}

void World::DestroyNow(std::vector<SceneObject*> objects, std::vector<Component*> components) {
    std::vector<SceneObject*> dying;
    std::unordered_set<const SceneObject*> dyingSet;
    auto collect = [&](auto& self, SceneObject* object) -> void {
        // An object can be reached twice. If child C is destroyed and then its parent P, the list
        // is C, P: C is taken first, and is refused when P's children are visited.
        if (!dyingSet.insert(object).second)
            return;
        NoteListingChange();
        object->destroyPending_ = true;
        dying.push_back(object);
        for (SceneObject* child : object->children_)
            self(self, child);
    };
    for (SceneObject* object : objects)
        collect(collect, object);
    std::vector<Component*> dyingComponents;
    for (SceneObject* object : dying) {
        for (auto& component : object->components_)
            dyingComponents.push_back(component.get());
    }
    for (Component* component : components) {
        // A component asked for by itself whose object also dies was already gathered above;
        // adding it again would run its hooks twice.
        if (!dyingSet.contains(&component->object()))
            dyingComponents.push_back(component);
    }

    // Hooks first, while everything still exists.
    for (Component* component : dyingComponents) {
        component->destroyPending_ = true;
        StopRunning(*component);
        scheduler_.StopRoutines(*component);
        scheduler_.CancelAllInvokes(*component);
    }
    // A second pass, so every OnDisabled has run before the first OnDestroyed. A component that
    // never got OnCreated gets no OnDestroyed.
    for (Component* component : dyingComponents) {
        if (component->created_)
            component->OnDestroyed();
    }

    // Then unlink and free.
    std::unordered_set<const Component*> gone(dyingComponents.begin(), dyingComponents.end());
    auto isGone = [&](const Component* component) { return gone.contains(component); };
    // Destruction still waiting for the end of a frame may name what goes now (a load between
    // frames takes the objects the old scene asked to destroy): it must not reach them later.
    std::erase_if(destroyObjects_, [&](const SceneObject* object) { return dyingSet.contains(object); });
    std::erase_if(destroyComponents_, isGone);
    // These lists hold plain pointers, so the dying must leave each of them before the memory
    // goes. A new list of component pointers in World needs its own sweep here.
    std::erase_if(components_, isGone);
    UnlistByType(gone);
    std::erase_if(physicsStep_, isGone);
    std::erase_if(frame_, isGone);
    std::erase_if(afterFrame_, isGone);
    std::erase_if(rewalk_, isGone);
    std::erase_if(firstActive_, [&](const Handle<Component>& h) { return !h || isGone(h.get()); });
    for (Component* component : components) {
        // Components of dying objects are freed with their object at the end; only those on
        // surviving objects are freed here.
        if (dyingSet.contains(&component->object()))
            continue;
        std::erase_if(component->object().components_,
                      [&](const std::unique_ptr<Component>& owned) { return owned.get() == component; });
    }
    for (SceneObject* object : dying) {
        // Only links from surviving parents need cutting, as a dying parent takes its child list
        // with it.
        if (object->parent_ && !dyingSet.contains(object->parent_)) {
            std::erase(object->parent_->children_, object);
            object->parent_->NoteChangeBelow(++changeClock_);
        }
    }
    std::erase_if(objects_,
                  [&](const std::unique_ptr<SceneObject>& owned) { return dyingSet.contains(owned.get()); });
}

void World::DestroyAllButSurvivors() {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (!object->parent_ && !object->survivesLoads_)
            roots.push_back(object.get());
    }
    // Marks every object and component before the first hook runs. DestroyNow alone marks
    // components one by one between their hooks, so early hooks would see later ones as not yet
    // pending.
    for (SceneObject* root : roots)
        MarkForDestroy(*root);
    DestroyNow(std::move(roots), {});
    // Carries out what the hooks just asked to destroy, along with requests still waiting from
    // before.
    EndOfFrame();
}

// Unlike DestroyAllButSurvivors, this takes the roots marked with KeepAcrossLoads too.
void World::DestroyEverything() {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (!object->parent_)
            roots.push_back(object.get());
    }
    for (SceneObject* root : roots)
        MarkForDestroy(*root);
    DestroyNow(std::move(roots), {});
    destroyObjects_.clear();
    destroyComponents_.clear();
    scheduler_.Clear();
}

// --- Walks ----------------------------------------------------------------------------------

void World::RunFirstActive() {
    // The list being run and the one filling swap, keeping both lists' storage.
    std::vector<Handle<Component>>& due = firstActiveDue_;
    // If A's OnFirstActive creates B, B lands in firstActive_ while due is being read, and the
    // next round runs it within the same call.
    while (!firstActive_.empty()) {
        due.swap(firstActive_);
        for (const Handle<Component>& handle : due) {
            Component* component = handle.get();
            if (!component || component->started_ || component->destroyPending_)
                continue;
            if (!component->IsActiveAndEnabled())
                continue;  // re-queued when it runs again
            component->started_ = true;
            component->OnFirstActive();
        }
        due.clear();
    }
}

void World::Walk(std::vector<Component*>& list, unsigned bit, void (Component::*hook)()) {
    if (!rewalk_.empty())
        Rewalk();
    // Components added during the walk join the next one.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component->running_) {
            idleInWalks_ = true;
            continue;
        }
        // Checked right before each call because an earlier hook in the same walk may have changed
        // any of these.
        if (!(component->hooks_ & bit) || !component->started_ || component->destroyPending_ ||
            !component->object_->activeInHierarchy_)
            continue;
        (component->*hook)();
    }
}

void World::Rewalk() {
    std::sort(rewalk_.begin(), rewalk_.end(),
              [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    auto insert = [this](std::vector<Component*>& list, unsigned bit) {
        const std::size_t before = list.size();
        for (Component* component : rewalk_) {
            if (component->hooks_ & bit)
                list.push_back(component);
        }
        if (list.size() == before)
            return;
        // Merged from the back through storage kept between calls: std::inplace_merge would
        // take a buffer from the heap each time.
        rewalkTail_.assign(list.begin() + static_cast<std::ptrdiff_t>(before), list.end());
        std::size_t kept = before;
        std::size_t added = rewalkTail_.size();
        std::size_t write = list.size();
        // Writes the larger order_ to the back each time. Orders 2, 5, 9 with tail 4, 7 place 9,
        // 7, 5, 4 from the end, giving 2, 4, 5, 7, 9. When the tail runs out, the remaining
        // entries are already in place. Both parts must be sorted on entry.
        while (added > 0) {
            if (kept > 0 && list[kept - 1]->order_ > rewalkTail_[added - 1]->order_)
                list[--write] = list[--kept];
            else
                list[--write] = rewalkTail_[--added];
        }
    };
    insert(physicsStep_, kHookPhysicsStep);
    insert(frame_, kHookFrame);
    insert(afterFrame_, kHookAfterFrame);
    rewalk_.clear();
}

void World::RunPhysicsStep() {
    // Newly running components start before the step. RunFrame and RunAfterFrame do not do this,
    // so one switched on since then is skipped until RunFirstActive runs again.
    RunFirstActive();
    Walk(physicsStep_, kHookPhysicsStep, &Component::OnPhysicsStep);
}

void World::RunFrame() {
    Walk(frame_, kHookFrame, &Component::OnFrame);
}

void World::RunAfterFrame() {
    Walk(afterFrame_, kHookAfterFrame, &Component::OnAfterFrame);
}

void World::NotifySceneLoaded() {
    // Components added by these hooks are not told. started_ is not tested, so OnSceneLoaded can
    // come before OnFirstActive.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component->running_ && !component->destroyPending_ && component->object_->activeInHierarchy_)
            component->OnSceneLoaded();
    }
}

void World::Compact() {
    hooksChanged_ = false;
    idleInWalks_ = false;
    auto leaves = [](Component* c, unsigned bit) {
        // No hook runs during this sweep, so an idle component leaves all three lists together and
        // clearing walked_ cannot lead to a double entry. A running one that lost a hook leaves
        // only that hook's walk.
        if (!c->running_) {
            c->walked_ = false;  // back through StartRunning
            return true;
        }
        return !(c->hooks_ & bit);
    };
    std::erase_if(physicsStep_, [&](Component* c) { return leaves(c, kHookPhysicsStep); });
    std::erase_if(frame_, [&](Component* c) { return leaves(c, kHookFrame); });
    std::erase_if(afterFrame_, [&](Component* c) { return leaves(c, kHookAfterFrame); });
}

}  // namespace platform

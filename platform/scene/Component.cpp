/*
 * Switches a component on and off and passes its requests on to the world of its object and to
 * that world's scheduler. World, engine, time and store are all reached through object_, so these
 * calls need a component that already belongs to an object. Delayed calls and routines are handed
 * over together with the component itself, which is how they can later be cancelled per component.
 */
#include "platform/scene/Component.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

Component::~Component() = default;

World& Component::world() const {
    return object_->world();
}
Engine& Component::engine() const {
    return object_->world().engine();
}
const Time& Component::time() const {
    return engine().time();
}
PersistentStore& Component::store() const {
    return engine().store();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && created_ && object_ != nullptr && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Before creation only the flag is stored; no start or stop runs for a component the world has
    // not yet created.
    if (!object_ || !object_->live_ || !created_)
        return;
    world().NoteListingChange();
    // Enabling under an inactive object starts nothing here, while disabling calls StopRunning
    // whatever the object's state.
    if (enabled && object_->activeInHierarchy())
        world().StartRunning(*this);
    if (!enabled)
        world().StopRunning(*this);
}

// The base versions take the component off the walk that calls them.
void Component::OnPhysicsStep() {
    // Clears one bit and leaves the other hooks on: from the initial 7 (binary 111) this gives 6
    // (110).
    hooks_ &= ~kHookPhysicsStep;
    world().MarkHooksChanged();
}
void Component::OnFrame() {
    hooks_ &= ~kHookFrame;
    world().MarkHooksChanged();
}
void Component::OnAfterFrame() {
    hooks_ &= ~kHookAfterFrame;
    world().MarkHooksChanged();
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    // An interval of 0 marks a single call, which is why InvokeRepeating insists on more than 0.
    world().scheduler().Invoke(*this, operation, delaySeconds, 0.0f);
}
void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float intervalSeconds) {
    PC_ASSERT(intervalSeconds > 0.0f,
              "InvokeRepeating needs an interval longer than 0 s; use Invoke for one call.");
    world().scheduler().Invoke(*this, operation, delaySeconds, intervalSeconds);
}
void Component::CancelInvoke(std::string_view operation) {
    world().scheduler().CancelInvoke(*this, operation);
}
void Component::CancelInvoke() {
    world().scheduler().CancelAllInvokes(*this);
}
bool Component::IsInvoking(std::string_view operation) const {
    return world().scheduler().IsInvoking(*this, operation);
}

void Component::StartRoutine(Routine routine) {
    // The second half also admits a disabled component, provided it was created and its object is
    // active.
    PC_ASSERT(IsActiveAndEnabled() || (created_ && object_->activeInHierarchy()),
              "A routine can only start on a component whose object is active: activate the object first.");
    world().scheduler().StartRoutine(*this, std::move(routine));
}
void Component::StopAllRoutines() {
    world().scheduler().StopRoutines(*this);
}

}  // namespace platform

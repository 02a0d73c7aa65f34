#pragma once
// The base class of every component. A component belongs to one scene object; the world calls
// its hooks in this order (written once, in World.cpp and ARCHITECTURE.md):
//
//   OnCreated        once, when its object is first active in the hierarchy (registration, own set-up)
//   OnEnabled        after OnCreated, and whenever it becomes active and enabled again
//   OnSceneLoaded    after every scene load, to every active component (survivors too)
//   OnFirstActive    once, before its first physics step or frame (reads stored state, finds peers)
//   OnPhysicsStep    every fixed physics step
//   contact hooks    after each physics step (trigger enter/stay/leave, collision start/end)
//   OnFrame          every frame
//   OnAfterFrame     every frame, after every component's OnFrame, delayed call, routine and tween
//   OnDisabled       when it stops being active and enabled (also just before it is destroyed)
//   OnDestroyed      once, at the end of the frame in which it or its object was destroyed
//
// Hooks a class does not override cost nothing after the first call: the base versions of
// OnPhysicsStep, OnFrame and OnAfterFrame take the component off that walk. (So an override
// should not call the base version.)

#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/schedule/Routine.h"

namespace platform {

class Collider;
class Engine;
class SceneObject;
class TypeInfo;
class World;
class Time;
class PersistentStore;

enum HookBits : unsigned {
    kHookPhysicsStep = 1u << 0,
    kHookFrame = 1u << 1,
    kHookAfterFrame = 1u << 2,
};

class Component : public Object {
public:
    ~Component() override;

    SceneObject& object() const { return *object_; }
    const TypeInfo& type() const { return *type_; }
    World& world() const;
    Engine& engine() const;
    const Time& time() const;
    PersistentStore& store() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Destroyed at the end of this frame; until then it still runs.
    bool IsBeingDestroyed() const { return destroyPending_; }

    // Delayed calls of this component's operations by name (the operations its type declares).
    void Invoke(std::string_view operation, float delaySeconds);
    void InvokeRepeating(std::string_view operation, float delaySeconds, float intervalSeconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    // Step-wise routines: they run on the main thread between frames and die with the component,
    // or when its object is deactivated.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnSceneLoaded() {}
    virtual void OnFirstActive() {}
    virtual void OnPhysicsStep();
    virtual void OnFrame();
    virtual void OnAfterFrame();
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerLeave(Collider& /*other*/) {}
    virtual void OnCollisionStart(Collider& /*other*/) {}
    virtual void OnCollisionEnd(Collider& /*other*/) {}

private:
    friend class World;
    friend class SceneObject;
    friend class ContactDispatch;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    unsigned hooks_ = kHookPhysicsStep | kHookFrame | kHookAfterFrame;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool running_ = false;  // OnEnabled seen without a matching OnDisabled
    bool destroyPending_ = false;
    bool walked_ = true;       // in the world's walk lists (one that stopped running leaves them)
    std::uint64_t order_ = 0;  // creation order in the world
};

}  // namespace platform

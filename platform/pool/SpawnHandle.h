#pragma once
// A handle to one spawn of an object: it reads as none once the object is destroyed or handed
// back to the object pool, and stays none when the pool hands the same copy out again (that is
// a new spawn, somewhere else). For objects that never go through the pool it is a Handle.
// Works for scene objects and components (a component's spawn is its object's).
//
//   SpawnHandle<Bucket> held = bucket;   // later: if (Bucket* still = held.get()) ...

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/scene/SceneObject.h"

namespace platform {

template <class T>
class SpawnHandle {
public:
    SpawnHandle() = default;
    SpawnHandle(std::nullptr_t) {}  // NOLINT: none converts implicitly, as a pointer would
    SpawnHandle(T* target)          // NOLINT: a pointer converts implicitly
        : handle_(target), recycles_(target ? ObjectOf(*target).recycleCount() : 0) {}

    T* get() const {
        T* target = handle_.get();
        return target && ObjectOf(*target).recycleCount() == recycles_ ? target : nullptr;
    }
    T* operator->() const {
        T* target = get();
        PC_ASSERT(
            target != nullptr,
            "This handle's target is gone or was recycled: test the handle (if (handle)) before using it.");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void Reset() { handle_.Reset(); }

    friend bool operator==(const SpawnHandle& a, const SpawnHandle& b) { return a.get() == b.get(); }
    friend bool operator==(const SpawnHandle& a, const T* b) { return a.get() == b; }

private:
    static const SceneObject& ObjectOf(const T& target) {
        if constexpr (std::is_base_of_v<SceneObject, T>)
            return target;
        else
            return target.object();
    }

    Handle<T> handle_;
    std::uint32_t recycles_ = 0;
};

}  // namespace platform

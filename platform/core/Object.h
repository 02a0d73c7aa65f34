#pragma once
// Scene objects and components share one lifetime rule: a Handle to a destroyed one reads as
// none. Every Object owns an anchor that outlives it while handles point at it; the destructor
// clears the anchor, so a handle knows whether its target still exists.

#include <memory>
#include <type_traits>

#include "platform/core/Assert.h"

namespace platform {

class Object;

namespace detail {
struct Anchor {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { anchor_->target = nullptr; }

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

protected:
    Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

// A weak reference to a scene object or component. Copying one allocates nothing.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: none converts implicitly, as a pointer would
    Handle(T* target) {        // NOLINT: a pointer converts implicitly
        if (target)
            anchor_ = static_cast<const Object*>(target)->anchor();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}  // NOLINT

    T* get() const {
        if (!anchor_ || !anchor_->target)
            return nullptr;
        return static_cast<T*>(anchor_->target);
    }
    T* operator->() const {
        T* target = get();
        PC_ASSERT(target != nullptr,
                  "This handle's target is gone: test the handle (if (handle)) before using it.");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void Reset() { anchor_.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace platform

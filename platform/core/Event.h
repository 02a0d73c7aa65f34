#pragma once
// Class-wide multicast events. They outlive scenes: subscribers add themselves and remove
// themselves (Subscription does it on destruction). Subscribing or unsubscribing during a
// dispatch is safe: a callback removed mid-dispatch is not called; one added is called from
// the next dispatch on.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Subscribe(Callback callback) {
        Id id = ++lastId_;
        slots_.push_back({id, std::move(callback)});
        return id;
    }

    void Unsubscribe(Id id) {
        for (auto& slot : slots_) {
            if (slot.id == id)
                slot.id = 0;
        }
        if (dispatchDepth_ == 0)
            Compact();
    }

    bool HasSubscribers() const {
        for (const auto& slot : slots_) {
            if (slot.id != 0)
                return true;
        }
        return false;
    }

    void Fire(Args... args) {
        ++dispatchDepth_;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (slots_[i].id == 0)
                continue;
            Callback callback = slots_[i].callback;  // the slot may move if a callback subscribes
            callback(args...);
        }
        if (--dispatchDepth_ == 0)
            Compact();
    }

    void Clear() {
        for (auto& slot : slots_)
            slot.id = 0;
        if (dispatchDepth_ == 0)
            Compact();
    }

private:
    struct Slot {
        Id id;
        Callback callback;
    };
    void Compact() {
        std::erase_if(slots_, [](const Slot& slot) { return slot.id == 0; });
    }

    std::vector<Slot> slots_;
    Id lastId_ = 0;
    int dispatchDepth_ = 0;
};

// Unsubscribes when destroyed; a component keeps one per event it listens to.
class Subscription {
public:
    Subscription() = default;
    template <class... Args>
    Subscription(Event<Args...>& event, typename Event<Args...>::Callback callback) {
        auto id = event.Subscribe(std::move(callback));
        cancel_ = [&event, id] { event.Unsubscribe(id); };
    }
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    ~Subscription() { Cancel(); }

    void Cancel() {
        if (cancel_)
            std::exchange(cancel_, nullptr)();
    }
    bool Active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

}  // namespace platform

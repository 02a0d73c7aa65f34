#pragma once
// Step-wise routines: C++20 coroutines that a component starts and the scheduler resumes
// between frames. Inside one, wait with
//   co_await NextFrame{};          resumes in the next frame's routine pass
//   co_await NextPhysicsStep{};    resumes after the next physics step
//   co_await Seconds{0.12f};       scaled game time (slow motion slows it)
//   co_await UnscaledSeconds{1};   real time
// A routine is a member function returning Routine; it runs until its first wait as soon as
// it is started, and is destroyed with its component.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace platform {

namespace detail {
// Routine frames come from per-thread free lists by size, so that starting a routine once
// routines of its size have run allocates nothing.
void* TakeRoutineFrame(std::size_t size);
void GiveBackRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

// Makes sure this thread has `count` free frames of every common size (up to kReservedFrameSize
// bytes), so that more routines than ever running at once in play take no new frames. Called
// once a scene is loaded.
inline constexpr std::size_t kReservedFrameSize = 1024;
void ReserveRoutineFrames(std::size_t count);

enum class WaitKind { None, NextFrame, NextPhysicsStep, Seconds, UnscaledSeconds };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;  // for the timed waits: how long, then the time to resume at
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        static void* operator new(std::size_t size) { return detail::TakeRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::GiveBackRoutineFrame(frame, size);
        }
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }  // the game's logic throws nothing
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // The scheduler takes the coroutine over.
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_)
            std::exchange(handle_, nullptr).destroy();
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
    detail::WaitAwaiter operator co_await() const noexcept { return {{WaitKind::NextFrame, 0.0}}; }
};
struct NextPhysicsStep {
    detail::WaitAwaiter operator co_await() const noexcept { return {{WaitKind::NextPhysicsStep, 0.0}}; }
};
struct Seconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const noexcept { return {{WaitKind::Seconds, seconds}}; }
};
struct UnscaledSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const noexcept { return {{WaitKind::UnscaledSeconds, seconds}}; }
};

}  // namespace platform

#pragma once
// Delayed calls and step-wise routines of components, resumed on the main thread: routines
// waiting for a physics step after each step, everything else once per frame after the
// components' OnFrame. Entries whose component is gone are dropped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/schedule/Routine.h"

namespace platform {

class Component;
class Time;
struct OperationInfo;

class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // An interval of 0 makes a single call.
    void Invoke(Component& owner, std::string_view operation, float delay, float interval);
    void CancelInvoke(const Component& owner, std::string_view operation);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view operation) const;

    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    std::size_t RoutineCount() const;

    // Engine side.
    void AfterPhysicsStep();
    void RunFrame();
    void Clear();

private:
    struct DelayedCall {
        Handle<Component> owner;
        const Component* ownerKey;  // identity for cancelling, valid while owner lives
        const OperationInfo* operation;
        double dueAt;
        float interval;
        long long armedFrame;
        bool cancelled = false;
    };
    struct RunningRoutine {
        Handle<Component> owner;
        const Component* ownerKey;
        Routine::Handle coroutine;
        long long armedFrame = 0;
        bool stopped = false;
    };

    // Resumes a routine and records its next wait; returns false when it has finished.
    bool Resume(std::size_t index);
    void ResumeWhere(WaitKind kind);
    void Compact();

    static constexpr std::size_t kRoom = 256;
    const Time& time_;
    std::vector<DelayedCall> calls_;
    std::vector<RunningRoutine> routines_;
    std::vector<Routine::Handle> finished_;  // frames being destroyed by Compact
    int walking_ = 0;
};

}  // namespace platform

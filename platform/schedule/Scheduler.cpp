/*
 * Keeps delayed calls and started coroutines in two lists and checks them against the clock it was
 * given. RunFrame makes the due calls, then resumes frame and timed waits; AfterPhysicsStep
 * resumes physics waits. Code run during a walk may start, cancel or stop entries, so cancelling
 * and stopping set flags, new entries go at the end, and Compact removes entries once walking_ is
 * back to 0. The lists hold bare coroutine handles, so a frame is freed when Compact destroys it.
 */
#include "platform/schedule/Scheduler.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

Scheduler::~Scheduler() {
    Clear();
}

// A negative delay counts as 0. RunFrame skips calls armed in the current frame, so a delay of 0
// given in frame 10 runs in frame 11 at the earliest. Invoking an operation twice adds two
// entries.
void Scheduler::Invoke(Component& owner, std::string_view operation, float delay, float interval) {
    const OperationInfo* info = owner.type().FindOperation(operation);
    PC_ASSERT(info != nullptr && info->call,
              "Invoke names an operation the component does not declare: add it in its Describe with "
              "type.Operation(\"Name\", &Class::Name) (an operation without arguments).");
    PC_ASSERT(interval >= 0.0f, "A repeating delayed call needs an interval of 0 s or more.");
    calls_.push_back(
        DelayedCall{&owner, &owner, info, time_.Now() + std::max(0.0f, delay), interval, time_.FrameCount()});
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view operation) {
    for (DelayedCall& call : calls_) {
        if (call.ownerKey == &owner && call.operation->name == operation)
            call.cancelled = true;
    }
    Compact();
}

Scheduler::Scheduler(const Time& time) : time_(time) {
    // Room made once for a busy scene's calls and routines: starting one in play never grows it.
    calls_.reserve(kRoom);
    routines_.reserve(kRoom);
    finished_.reserve(kRoom);
}

void Scheduler::CancelAllInvokes(const Component& owner) {
    for (DelayedCall& call : calls_) {
        if (call.ownerKey == &owner)
            call.cancelled = true;
    }
    Compact();
}

// Needs a live owner as well as a matching address, since a new component may get the address of a
// destroyed one whose entry is still listed.
bool Scheduler::IsInvoking(const Component& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& call) {
        return !call.cancelled && call.ownerKey == &owner && call.owner && call.operation->name == operation;
    });
}

void Scheduler::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle coroutine = routine.Release();
    PC_ASSERT(coroutine,
              "StartRoutine takes a routine that has not been started: call the routine function "
              "again to get a new one.");
    routines_.push_back(RunningRoutine{&owner, &owner, coroutine, time_.FrameCount()});
    // Above 0 while the body runs, so that a StopRoutines inside it cannot make Compact destroy
    // the running frame or shift the entries.
    ++walking_;
    if (!Resume(routines_.size() - 1))  // runs until its first wait
        routines_.back().stopped = true;
    --walking_;
    Compact();
}

void Scheduler::StopRoutines(const Component& owner) {
    for (RunningRoutine& routine : routines_) {
        if (routine.ownerKey == &owner)
            routine.stopped = true;
    }
    Compact();
}

std::size_t Scheduler::RoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const RunningRoutine& r) { return !r.stopped; }));
}

bool Scheduler::Resume(std::size_t index) {
    // Resuming may start routines and move the vector: keep the index, not a reference.
    Routine::Handle coroutine = routines_[index].coroutine;
    coroutine.resume();
    if (coroutine.done())
        return false;
    RoutineWait& wait = coroutine.promise().wait;
    // The length of a timed wait becomes the time to resume at: Seconds{0.5} reached at Now() 5.0
    // is stored as 5.5.
    if (wait.kind == WaitKind::Seconds)
        wait.seconds += time_.Now();
    if (wait.kind == WaitKind::UnscaledSeconds)
        wait.seconds += time_.UnscaledNow();
    routines_[index].armedFrame = time_.FrameCount();
    return true;
}

void Scheduler::ResumeWhere(WaitKind kind) {
    // Entries added during the pass lie beyond count and each index is visited once, so a routine
    // that waits for another physics step gets the next one.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningRoutine& routine = routines_[i];
        if (routine.stopped)
            continue;
        if (!routine.owner) {
            routine.stopped = true;
            continue;
        }
        const RoutineWait& wait = routine.coroutine.promise().wait;
        if (wait.kind != kind)
            continue;
        // A routine never resumes in the frame pass of the frame that armed it.
        if (kind != WaitKind::NextPhysicsStep && routine.armedFrame >= time_.FrameCount())
            continue;
        if (kind == WaitKind::Seconds && time_.Now() < wait.seconds)
            continue;
        if (kind == WaitKind::UnscaledSeconds && time_.UnscaledNow() < wait.seconds)
            continue;
        if (!Resume(i))
            routines_[i].stopped = true;
    }
}

void Scheduler::AfterPhysicsStep() {
    ++walking_;
    ResumeWhere(WaitKind::NextPhysicsStep);
    --walking_;
    Compact();
}

void Scheduler::RunFrame() {
    ++walking_;
    const double now = time_.Now();
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        DelayedCall& call = calls_[i];
        if (call.cancelled || call.armedFrame >= time_.FrameCount() || now < call.dueAt)
            continue;
        Component* owner = call.owner.get();
        if (!owner || owner->IsBeingDestroyed()) {
            call.cancelled = true;
            continue;
        }
        const OperationInfo* operation = call.operation;
        // Rescheduled or ended before the call, so that the operation can cancel or invoke itself
        // anew. With dueAt 1.0 and interval 0.5, a frame at 1.2 gives 1.5, while a late one at 2.3
        // gives 2.8.
        if (call.interval > 0.0f) {
            call.dueAt += call.interval;
            if (call.dueAt <= now)
                call.dueAt = now + call.interval;  // never catch up in a burst
        } else {
            call.cancelled = true;
        }
        operation->call(owner);  // may add calls: `call` is not used after this
    }
    // A routine that one of these passes leaves in a wait of another kind is armed in this frame,
    // so the later passes skip it.
    ResumeWhere(WaitKind::NextFrame);
    ResumeWhere(WaitKind::Seconds);
    ResumeWhere(WaitKind::UnscaledSeconds);
    --walking_;
    Compact();
}

void Scheduler::Compact() {
    if (walking_ > 0)
        return;
    std::erase_if(calls_, [](const DelayedCall& call) { return call.cancelled || !call.owner; });
    // Destroying a frame may run destructors that stop other routines: collect first, into a
    // list kept between calls (used as a stack by nested calls), so that it allocates nothing.
    const std::size_t start = finished_.size();
    // Entries leave routines_ before their frames are destroyed, so a nested Compact cannot
    // collect a frame twice. If this call lists two frames and destroying the first stops a third
    // routine, the nested call uses slot 2 and shrinks the list back to two.
    std::erase_if(routines_, [&](const RunningRoutine& routine) {
        if (!routine.stopped && routine.owner)
            return false;
        finished_.push_back(routine.coroutine);
        return true;
    });
    const std::size_t end = finished_.size();
    for (std::size_t i = start; i < end; ++i)
        finished_[i].destroy();
    finished_.resize(start);
}

void Scheduler::Clear() {
    calls_.clear();
    // Dropping the entries alone would leave their frames allocated, so they are flagged for
    // Compact to destroy.
    for (RunningRoutine& routine : routines_)
        routine.stopped = true;
    Compact();
}

}  // namespace platform

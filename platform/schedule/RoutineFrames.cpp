#include <array>
#include <cstddef>
#include <new>
#include <utility>

#include "platform/schedule/Routine.h"

namespace platform::detail {

namespace {

// Frames are kept in classes of 64 bytes; larger ones are rare and go straight to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

// The frames of one thread's finished routines, ready for the next ones; freed with the thread.
struct FrameLists {
    std::array<FreeFrame*, kClasses> heads{};
    bool closed = false;  // the thread is ending: frames given back now go to the heap
    FrameLists() = default;
    FrameLists(const FrameLists&) = delete;
    FrameLists& operator=(const FrameLists&) = delete;
    ~FrameLists() {
        closed = true;
        for (FreeFrame*& head : heads) {
            while (head)
                ::operator delete(std::exchange(head, head->next));
        }
    }
};

thread_local FrameLists t_frames;

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* TakeRoutineFrame(std::size_t size) {
    const std::size_t kind = ClassOf(size);
    if (kind >= kClasses)
        return ::operator new(size);
    if (FreeFrame* frame = t_frames.heads[kind]) {
        t_frames.heads[kind] = frame->next;
        return frame;
    }
    return ::operator new((kind + 1) * kGrain);
}

namespace {
std::size_t FreeFrames(std::size_t kind) {
    std::size_t count = 0;
    for (const FreeFrame* frame = t_frames.heads[kind]; frame; frame = frame->next)
        ++count;
    return count;
}
}  // namespace

void GiveBackRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t kind = ClassOf(size);
    if (kind >= kClasses || t_frames.closed) {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = t_frames.heads[kind];
    t_frames.heads[kind] = free;
}

}  // namespace platform::detail

namespace platform {

void ReserveRoutineFrames(std::size_t count) {
    for (std::size_t kind = 0; kind <= detail::ClassOf(kReservedFrameSize); ++kind) {
        for (std::size_t have = detail::FreeFrames(kind); have < count; ++have)
            detail::GiveBackRoutineFrame(::operator new((kind + 1) * detail::kGrain),
                                         (kind + 1) * detail::kGrain);
    }
}

}  // namespace platform

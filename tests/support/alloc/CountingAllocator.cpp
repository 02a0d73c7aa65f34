/*
 * Replaces the global allocation operators so a test can measure how many heap allocations a
 * stretch of code makes. The forms of new go through one of two helpers, plain or aligned, which
 * raise one shared counter, print the call stack if tracing is on, and then take memory from the C
 * heap. The forms of delete only free, so the count never falls and a caller compares two
 * readings.
 */
#include "tests/support/alloc/CountingAllocator.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

// Every form of the global new and delete; noinline so that no caller sees malloc and free
// paired across a replaced operator.

namespace {
// Relaxed order is enough here: concurrent increments are never lost, and no other data is
// published through the counter.
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<bool> g_tracing{false};
// Set while this thread prints a stack. If printing itself reaches operator new, the nested call
// is counted but not traced, which stops endless recursion; other threads keep tracing.
thread_local bool t_inTrace = false;

// Writes the call stack of an allocation to stderr without allocating through new.
void TraceSite(std::size_t size) {
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace)
        return;
    t_inTrace = true;
    // A stack buffer and a direct write keep the report off the heap.
    char line[64];
    const int length = std::snprintf(line, sizeof line, "allocation of %zu bytes at:\n", size);
    if (length > 0)
        (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    void* frames[32];
    // Writes straight to the descriptor, whereas backtrace_symbols would return a malloc'ed array.
    // At most 32 frames are shown.
    backtrace_symbols_fd(frames, backtrace(frames, 32), STDERR_FILENO);
    t_inTrace = false;
}

void* CountedAlloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    TraceSite(size);
    // malloc(0) may return null, which the throwing forms would report as out of memory, so an
    // empty request asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    TraceSite(size);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    // With alignment 16, a size of 20 becomes (20 + 15) / 16 * 16 = 32. A size of 0 rounds to 0
    // and takes one whole alignment unit instead.
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

}  // namespace

std::uint64_t testing_support::AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void testing_support::TraceAllocations(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: do it before tracing starts.
        void* frame[1];
        (void)backtrace(frame, 1);
    }
    g_tracing.store(on, std::memory_order_relaxed);
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    if (void* p = CountedAlloc(size))
        return p;
    throw std::bad_alloc();
}
// The nothrow forms hand a null result back to the caller instead of throwing.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = CountedAlignedAlloc(size, alignment))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = CountedAlignedAlloc(size, alignment))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment,
                                     const std::nothrow_t&) noexcept {
    return CountedAlignedAlloc(size, alignment);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t alignment,
                                       const std::nothrow_t&) noexcept {
    return CountedAlignedAlloc(size, alignment);
}
// Memory from malloc and from aligned_alloc both goes back through free, which also accepts null,
// so the delete forms need neither size nor alignment.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

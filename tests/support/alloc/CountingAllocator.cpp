#include "tests/support/alloc/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gArmed{false};
std::atomic<long> gAllocations{0};
}  // namespace

namespace testing_support {
void ArmAllocationCounting(bool armed) {
    gArmed.store(armed, std::memory_order_relaxed);
}
long AllocationsCounted() {
    return gAllocations.load(std::memory_order_relaxed);
}
void ResetAllocationCount() {
    gAllocations.store(0, std::memory_order_relaxed);
}
}  // namespace testing_support

void* operator new(std::size_t size) {
    if (gArmed.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

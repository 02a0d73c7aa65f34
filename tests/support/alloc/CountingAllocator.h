#pragma once
// Counts heap allocations. Linking CountingAllocator.cpp (the paintcrew_counting_allocator
// object library) replaces every global operator new and delete of the program with counting
// versions; the definitions live in their own file so the compiler never sees a replaced new
// and delete inlined into the same code.

#include <cstdint>

namespace testing_support {

// Allocations made since the program started: take the difference around the code measured.
std::uint64_t AllocationCount();

// While on, every allocation writes its call stack to stderr (addresses as binary+offset, for
// addr2line -C -f -e <binary>): for finding what allocates in code that must not.
void TraceAllocations(bool on);

}  // namespace testing_support

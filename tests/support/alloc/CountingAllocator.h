#pragma once
// Counts heap allocations while armed. Linking CountingAllocator.cpp replaces the global
// operator new and delete of the program; the definitions live in their own file so the
// compiler never sees a replaced new and delete inlined into the same code.

namespace testing_support {

void ArmAllocationCounting(bool armed);
long AllocationsCounted();
void ResetAllocationCount();

}  // namespace testing_support

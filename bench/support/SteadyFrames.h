#pragma once
// Timing steady frames of an engine and counting what they allocate (the counting operator new
// of tests/support/alloc must be linked in).

#include <cstdint>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace bench_support {

// Warms the engine up for `warmUpFrames`, then times one frame per iteration; the counter
// "allocs_per_frame" is the average number of allocations of a timed frame.
inline void TimeSteadyFrames(benchmark::State& state, platform::Engine& engine, float frameSeconds,
                             int warmUpFrames) {
    for (int i = 0; i < warmUpFrames; ++i)
        engine.RunFrame(frameSeconds);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = testing_support::AllocationCount();
        engine.RunFrame(frameSeconds);
        allocations += testing_support::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace bench_support

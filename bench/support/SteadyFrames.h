#pragma once
// Timing steady frames of an engine and counting what they allocate (the counting operator new
// of tests/support/alloc must be linked in).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <benchmark/benchmark.h>

#include "bench/support/ResultReporter.h"
#include "platform/engine/Engine.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace bench_support {

// Warms the engine up for `warmUpFrames`, then times one frame per iteration; the counter
// "allocs_per_frame" is the average number of allocations of a timed frame. With
// PAINTCREW_ALLOC_TRACE set, each of those allocations writes its call stack to stderr.
inline void TimeSteadyFrames(benchmark::State& state, platform::Engine& engine, float frameSeconds,
                             int warmUpFrames) {
    for (int i = 0; i < warmUpFrames; ++i)
        engine.RunFrame(frameSeconds);
    const bool trace = std::getenv("PAINTCREW_ALLOC_TRACE") != nullptr;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = testing_support::AllocationCount();
        testing_support::TraceAllocations(trace);
        engine.RunFrame(frameSeconds);
        testing_support::TraceAllocations(false);
        allocations += testing_support::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Says which benchmarks named with `prefix` allocated in a steady frame; true if any did.
inline bool ReportSteadyAllocations(const ResultReporter& reporter, std::string_view prefix) {
    bool allocated = false;
    for (const auto& [name, result] : reporter.results) {
        if (name.starts_with(prefix) && result.Counter("allocs_per_frame") > 0.0) {
            std::printf("%s: a steady frame allocated %.3f times on average (it must not allocate)\n",
                        name.c_str(), result.Counter("allocs_per_frame"));
            allocated = true;
        }
    }
    if (!allocated)
        std::printf("steady frames allocated nothing\n");
    return allocated;
}

}  // namespace bench_support

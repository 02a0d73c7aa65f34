// The input's cost per touch as the number of touches grows: a frame in which every finger of
// the count moves once. With the touches found by id in constant time, the cost per touch stays
// flat from 200 to 20,000 fingers (a linear search made the large frame take seconds).
//
//   Touches/200, Touches/20000   BeginFrame, then a move of each held touch; per touch.

#include <cstdio>

#include <benchmark/benchmark.h>

#include "bench/support/ResultReporter.h"
#include "platform/input/Input.h"

namespace {

void Touches(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::Input input;
    for (int id = 0; id < count; ++id)
        input.TouchDown(id, {0.0f, 0.0f});
    float x = 0.0f;
    for (auto _ : state) {
        input.BeginFrame();
        x += 1.0f;
        for (int id = count - 1; id >= 0; --id)
            input.TouchMove(id, {x, static_cast<float>(id)});
        benchmark::DoNotOptimize(input.touches().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_touch"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Touches)->Arg(200)->Arg(20000);

}  // namespace

int main(int argc, char** argv) {
    bench_support::ResultReporter reporter;
    if (!bench_support::RunBenchmarks(argc, argv, reporter))
        return 1;
    const double small = reporter.results["Touches/200"].nanoseconds / 200.0;
    const double large = reporter.results["Touches/20000"].nanoseconds / 20000.0;
    std::printf("\ncost per touch with 20,000 touches vs. 200: %.2fx\n", large / small);
    return 0;
}

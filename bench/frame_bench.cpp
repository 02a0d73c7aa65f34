// The cost of one engine frame against the work the components themselves do in it.
//
//   Frame/Spinners     Engine::RunFrame with 1,000 objects, each with a component whose OnFrame
//                      does a little arithmetic.
//   DirectLoop/Spinners  the same 1,000 OnFrame calls in a plain loop (virtual calls through
//                      the component pointers): what the frame would cost with no engine at all.
//   Frame/Idle         1,000 objects whose component overrides no per-frame hook: after the
//                      first frame they are off every walk.
//   Frame/EmptyScene   the engine's own fixed cost per frame.
//
// Each frame benchmark counts heap allocations (global operator new is replaced below) after a
// warm-up; a steady frame must make none. At the end the run prints the ratios, and exits 1 if
// any steady frame allocated.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/ResultReporter.h"
#include "bench/support/SteadyFrames.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "tests/support/alloc/CountingAllocator.h"

[[gnu::noinline]] void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

// --- The scene ------------------------------------------------------------------------------

namespace {

constexpr int kObjects = 1000;
constexpr int kWarmUpFrames = 5;
constexpr float kFrame = 1.0f / 60.0f;

// Turns at a steady rate: a trivial OnFrame that reads the frame time, as real ones do.
class Spinner : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BenchSpinner";

    // Public so the direct loop can call it as the world does.
    void OnFrame() override {
        angle += degreesPerSecond * time().DeltaTime();
        if (angle >= 360.0f)
            angle -= 360.0f;
    }

    float angle = 0.0f;
    float degreesPerSecond = 90.0f;
};

// Overrides no per-frame hook.
class Idle : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BenchIdle";
};

std::unique_ptr<platform::Engine> MakeEngine() {
    platform::EngineConfig config;
    config.contentDir = PAINTCREW_MINIMAL_CONTENT;  // dataDir stays empty: the store is in memory
    std::string error;
    auto engine = platform::Engine::Create(config, nullptr, &error);
    if (!engine || !engine->scenes().LoadNow(0)) {
        std::fprintf(stderr, "frame_bench: the engine did not start on %s: %s\n", PAINTCREW_MINIMAL_CONTENT,
                     error.c_str());
        std::exit(1);
    }
    return engine;
}

template <class T>
std::vector<T*> Populate(platform::Engine& engine, int count) {
    std::vector<T*> components;
    components.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        platform::SceneObject& object = engine.world().CreateObject("Object " + std::to_string(i));
        components.push_back(object.AddComponent<T>());
    }
    return components;
}

void WarmUp(platform::Engine& engine) {
    for (int i = 0; i < kWarmUpFrames; ++i)
        engine.RunFrame(kFrame);
}

void Frame_Spinners(benchmark::State& state) {
    auto engine = MakeEngine();
    Populate<Spinner>(*engine, kObjects);
    bench_support::TimeSteadyFrames(state, *engine, kFrame, kWarmUpFrames);
}

void DirectLoop_Spinners(benchmark::State& state) {
    auto engine = MakeEngine();
    std::vector<Spinner*> spinners = Populate<Spinner>(*engine, kObjects);
    WarmUp(*engine);
    for (auto _ : state) {
        for (Spinner* spinner : spinners)
            spinner->OnFrame();
        benchmark::ClobberMemory();
    }
}

void Frame_Idle(benchmark::State& state) {
    auto engine = MakeEngine();
    Populate<Idle>(*engine, kObjects);
    bench_support::TimeSteadyFrames(state, *engine, kFrame, kWarmUpFrames);
}

void Frame_EmptyScene(benchmark::State& state) {
    auto engine = MakeEngine();
    bench_support::TimeSteadyFrames(state, *engine, kFrame, kWarmUpFrames);
}

BENCHMARK(Frame_Spinners);
BENCHMARK(DirectLoop_Spinners);
BENCHMARK(Frame_Idle);
BENCHMARK(Frame_EmptyScene);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);  // scene loads would interleave the table
    // A zero count means something only if the counter sees allocations at all.
    const std::uint64_t before = testing_support::AllocationCount();
    std::string probe(100, 'x');
    benchmark::DoNotOptimize(probe.data());
    if (testing_support::AllocationCount() == before) {
        std::fprintf(stderr, "frame_bench: the counting operator new is not in use\n");
        return 1;
    }

    bench_support::ResultReporter reporter;
    if (!bench_support::RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n");
    bench_support::PrintRatio(reporter, "frame of 1,000 OnFrame components vs. their calls in a loop:",
                              "Frame_Spinners", "DirectLoop_Spinners");
    bench_support::PrintRatio(reporter,
                              "frame of 1,000 idle components vs. a frame of an empty scene:", "Frame_Idle",
                              "Frame_EmptyScene");
    return bench_support::ReportSteadyAllocations(reporter, "Frame_") ? 1 : 0;
}

// The cost of a frame in the base with everything bought (every purchase zone, the three
// workers at work, three pipes filling buckets, the enlarged yard) against the same base with
// nothing bought, on the game's own content and in one run; and a frame of every painting job
// with the player and three workers at work. A steady frame must not allocate: the run exits 1
// if one did (PAINTCREW_ALLOC_TRACE=1 shows where).
//
//   Base/NothingBought    a new player's base: the zones wait, one pipe pours.
//   Base/EverythingBought every zone bought, three workers hired: they walk and fetch paint.
//   Job/Job1 ... Job/Job5 the job started, three workers hired, the player walking a slow
//                         circle; walls take a thousand times their paint, so the painting goes on.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/ResultReporter.h"
#include "bench/support/SteadyFrames.h"
#include "game/GameTypes.h"
#include "game/economy/Transaction.h"
#include "game/flow/GameManager.h"
#include "game/painting/PaintablePart.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace {

constexpr int kBaseScene = 1;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough for the workers to be on their rounds and the pipes to have filled their stacks.
constexpr int kWarmUpFrames = 60 * 20;
constexpr float kLastingPaint = 1000.0f;
constexpr float kCircleTurn = 0.35f;  // radians per second of the player's walk

std::unique_ptr<platform::Engine> MakeEngine() {
    platform::EngineConfig config;
    config.contentDir = PAINTCREW_GAME_CONTENT;  // dataDir stays empty: the store is in memory
    std::string error;
    auto engine = platform::Engine::Create(config, game::RegisterGameTypes, &error);
    if (!engine) {
        std::fprintf(stderr, "base_bench: the engine did not start on %s: %s\n", PAINTCREW_GAME_CONTENT,
                     error.c_str());
        std::exit(1);
    }
    return engine;
}

void LoadBase(platform::Engine& engine) {
    if (!engine.scenes().LoadNow(kBaseScene)) {
        std::fprintf(stderr, "base_bench: the base did not load\n");
        std::exit(1);
    }
}

void Base_NothingBought(benchmark::State& state) {
    auto engine = MakeEngine();
    LoadBase(*engine);
    bench_support::TimeSteadyFrames(state, *engine, kFrame, kWarmUpFrames);
}

void Base_EverythingBought(benchmark::State& state) {
    auto engine = MakeEngine();
    // Load once to learn the zones, store them bought, and load again as a later visit does.
    LoadBase(*engine);
    engine->RunFrame(kFrame);
    int zones = 0;
    for (game::Transaction* zone : engine->world().FindAll<game::Transaction>()) {
        engine->store().SetInt(zone->transactionID + "_remainingPrice", 0);
        engine->store().SetInt(zone->transactionID + "_state", 1);
        ++zones;
    }
    for (const char* worker : {"Worker1", "Worker2", "Worker3"})
        engine->store().SetInt(std::string(worker) + "_level", 0);
    LoadBase(*engine);
    // Zones inside the enlarged yard appear once it is; a second pass finds them too.
    engine->RunFrame(kFrame);
    for (game::Transaction* zone : engine->world().FindAll<game::Transaction>()) {
        engine->store().SetInt(zone->transactionID + "_remainingPrice", 0);
        engine->store().SetInt(zone->transactionID + "_state", 1);
    }
    LoadBase(*engine);
    state.counters["zones"] = zones;
    bench_support::TimeSteadyFrames(state, *engine, kFrame, kWarmUpFrames);
}

void Job(benchmark::State& state, const char* scene) {
    auto engine = MakeEngine();
    for (const char* worker : {"Worker1", "Worker2", "Worker3"})
        engine->store().SetInt(std::string(worker) + "_level", 0);
    const int index = engine->content().SceneIndex(scene);
    if (index < 0 || !engine->scenes().LoadNow(index)) {
        std::fprintf(stderr, "base_bench: the painting job %s did not load\n", scene);
        std::exit(1);
    }
    engine->RunFrame(kFrame);
    for (game::PaintablePart* part : engine->world().FindAll<game::PaintablePart>())
        part->neededPaint *= kLastingPaint;
    if (game::GameManager* manager = game::GameManager::instance.get())
        manager->LevelInGame();
    engine->SetInputFeeder([](platform::Engine& e) {
        const float angle = kCircleTurn * static_cast<float>(e.time().Now());
        e.input().SetJoystick({std::cos(angle), std::sin(angle)});
    });
    state.counters["workers"] = static_cast<double>(engine->world().FindAllWithTag("Worker").size());
    bench_support::TimeSteadyFrames(state, *engine, kFrame, kWarmUpFrames);
}

BENCHMARK(Base_NothingBought)->Unit(benchmark::kMicrosecond);
BENCHMARK(Base_EverythingBought)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Job, Job1, "Job1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Job, Job2, "Job2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Job, Job3, "Job3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Job, Job4, "Job4")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Job, Job5, "Job5")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    bench_support::ResultReporter reporter;
    if (!bench_support::RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n");
    bench_support::PrintRatio(reporter, "base frame with everything bought vs. with nothing bought:",
                              "Base_EverythingBought", "Base_NothingBought");
    const bool baseAllocated = bench_support::ReportSteadyAllocations(reporter, "Base_");
    const bool jobAllocated = bench_support::ReportSteadyAllocations(reporter, "Job/");
    return baseAllocated || jobAllocated ? 1 : 0;
}

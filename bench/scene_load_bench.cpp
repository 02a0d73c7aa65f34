// How long each scene of the game's build list takes to load, its navigation mesh included,
// on the game's own content:
//
//   SceneLoad/Built/N  the mesh is built (no mesh kept from an earlier run: a first start, or a
//                      scene whose colliders changed)
//   SceneLoad/Kept/N   the mesh kept on disk by an earlier run is read back (every later start)
//
// Each load starts from the boot scene, so the old scene's teardown is counted as in the game.
// The end prints each scene's median load time in milliseconds.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/support/ResultReporter.h"
#include "game/GameTypes.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace {

std::unique_ptr<platform::Engine> MakeEngine(const std::filesystem::path& dataDir) {
    platform::EngineConfig config;
    config.contentDir = PAINTCREW_GAME_CONTENT;
    config.dataDir = dataDir;
    std::string error;
    auto engine = platform::Engine::Create(config, game::RegisterGameTypes, &error);
    if (!engine) {
        std::fprintf(stderr, "scene_load_bench: the engine did not start: %s\n", error.c_str());
        std::exit(1);
    }
    return engine;
}

void Load(platform::Engine& engine, int scene) {
    if (!engine.scenes().LoadNow(scene)) {
        std::fprintf(stderr, "scene_load_bench: scene %d did not load\n", scene);
        std::exit(1);
    }
}

// A scene runs a frame before the next load, as in the game.
void Settle(platform::Engine& engine) {
    engine.RunFrame(1.0f / 60.0f);
}

template <bool kKept>
void SceneLoad(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("paintcrew-scene-load-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // Without a data folder nothing is kept on disk: every load builds its mesh.
    auto engine = MakeEngine(kKept ? folder : std::filesystem::path());
    Load(*engine, scene);  // keeps the mesh when it can
    Settle(*engine);
    for (auto _ : state) {
        state.PauseTiming();
        Load(*engine, 0);
        Settle(*engine);
        engine->navigation().ForgetKeptMeshes();
        state.ResumeTiming();
        Load(*engine, scene);
        state.PauseTiming();
        Settle(*engine);
        state.ResumeTiming();
    }
    state.SetLabel(engine->scenes().activeSceneName());
    engine.reset();
    std::filesystem::remove_all(folder);
}

int SceneCount() {
    auto engine = MakeEngine({});
    return engine->content().SceneCount();
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    const int scenes = SceneCount();
    for (int scene = 0; scene < scenes; ++scene) {
        benchmark::RegisterBenchmark("SceneLoad/Built", SceneLoad<false>)
            ->Arg(scene)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("SceneLoad/Kept", SceneLoad<true>)
            ->Arg(scene)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    bench_support::ResultReporter reporter;
    if (!bench_support::RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\nmedian scene load, navigation mesh included (ms): built / kept from an earlier run\n");
    for (int scene = 0; scene < scenes; ++scene) {
        const std::string suffix = "/" + std::to_string(scene) + "/repeats:5";
        const auto* built = reporter.Find("SceneLoad/Built" + suffix);
        const auto* kept = reporter.Find("SceneLoad/Kept" + suffix);
        if (!built || !kept)
            continue;
        std::printf("  scene %d: %7.2f / %6.2f\n", scene, built->nanoseconds / 1e6, kept->nanoseconds / 1e6);
    }
    return 0;
}

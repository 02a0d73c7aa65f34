// The renderer's own work on the CPU each frame, for a job site's worth of meshes, against the
// least any renderer must do.
//
//   Gather/Yard        SceneGather::Collect and DrawBatches::Build over 600 mesh renderers (a
//                      mix of the built-in meshes and eight materials, with twelve characters
//                      posed by their Animator): what the renderer reads and groups before it
//                      talks to the GPU.
//   Transforms/Yard    the same objects' world matrices into a list: the baseline.
//
// Gather/Yard counts heap allocations after a warm-up; a steady frame must make none. The run
// prints the ratio and exits 1 if a steady frame allocated. (The GPU side is measured by a
// window run: its summary gives the median frame time and draw calls.)

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/ResultReporter.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/DrawBatches.h"
#include "platform/gfx/SceneGather.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace {

constexpr int kProps = 600;
constexpr int kCharacters = 12;
constexpr int kWarmUpFrames = 5;
constexpr float kFrame = 1.0f / 60.0f;
const glm::vec3 kCamera(0.0f, 17.0f, -12.0f);

struct Yard {
    std::unique_ptr<platform::Engine> engine;
    std::vector<platform::SceneObject*> drawn;
};

Yard MakeYard() {
    platform::EngineConfig config;
    config.contentDir = PAINTCREW_MINIMAL_CONTENT;
    std::string error;
    Yard yard;
    yard.engine = platform::Engine::Create(config, nullptr, &error);
    if (!yard.engine || !yard.engine->scenes().LoadNow(0)) {
        std::fprintf(stderr, "render_bench: the engine did not start on %s: %s\n", PAINTCREW_MINIMAL_CONTENT,
                     error.c_str());
        std::exit(1);
    }
    const char* meshes[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Plane"};
    const char* shaders[] = {"Lit", "Lit", "Lit", "Unlit", "Liquid", "WallPaint", "Transparent", "Lit"};
    std::vector<platform::MaterialPtr> materials;
    for (int i = 0; i < 8; ++i) {
        auto material = std::make_shared<platform::Material>();
        material->shader = shaders[i];
        material->color = glm::vec4(0.1f * static_cast<float>(i), 0.5f, 0.8f, 1.0f);
        materials.push_back(material);
    }
    platform::World& world = yard.engine->world();
    auto addMesh = [&](int i, platform::SceneObject* parent) {
        platform::SceneObject& object = world.CreateObject("Prop " + std::to_string(i), parent);
        object.SetLocalPosition(
            glm::vec3(static_cast<float>(i % 25) - 12.0f, 0.5f, static_cast<float>(i / 25)));
        auto* renderer = object.AddComponent<platform::MeshRenderer>();
        renderer->mesh = meshes[i % 5];
        renderer->SetSharedMaterial(materials[static_cast<std::size_t>(i * 7 % 8)]);
        yard.drawn.push_back(&object);
    };
    int made = 0;
    for (int c = 0; c < kCharacters; ++c) {
        platform::SceneObject& character = world.CreateObject("Character " + std::to_string(c));
        character.AddComponent<platform::Animator>()->SetFloat("speed", static_cast<float>(c % 4));
        for (int part = 0; part < 8; ++part)
            addMesh(made++, &character);
    }
    while (made < kProps)
        addMesh(made++, nullptr);
    return yard;
}

void Gather_Yard(benchmark::State& state) {
    Yard yard = MakeYard();
    platform::gfx::SceneGather gather;
    platform::gfx::DrawBatches batches;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        gather.Collect(yard.engine->world(), kCamera, kFrame);
        batches.Build(gather.items());
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = testing_support::AllocationCount();
        gather.Collect(yard.engine->world(), kCamera, kFrame);
        batches.Build(gather.items());
        allocations += testing_support::AllocationCount() - before;
        benchmark::DoNotOptimize(batches.batches().data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["batches"] = static_cast<double>(batches.batches().size());
}

void Transforms_Yard(benchmark::State& state) {
    Yard yard = MakeYard();
    std::vector<glm::mat4> matrices(yard.drawn.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < yard.drawn.size(); ++i)
            matrices[i] = yard.drawn[i]->LocalToWorld();
        benchmark::DoNotOptimize(matrices.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(Gather_Yard);
BENCHMARK(Transforms_Yard);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    bench_support::ResultReporter reporter;
    if (!bench_support::RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n");
    bench_support::PrintRatio(reporter,
                              "renderer's gather and batching vs. the world matrices alone:", "Gather_Yard",
                              "Transforms_Yard");
    if (const auto* gather = reporter.Find("Gather_Yard");
        gather && gather->Counter("allocs_per_frame") > 0.0) {
        std::printf("Gather_Yard: a steady frame allocated %.3f times on average (it must not allocate)\n",
                    gather->Counter("allocs_per_frame"));
        return 1;
    }
    std::printf("steady gathers allocated nothing\n");
    return 0;
}

// What navigation costs: building a scene's mesh, one path query, and agents that are given a
// moving destination every physics step, as the house owner chasing the player is.
//
//   BuildMesh/W        Recast build of a 40 x 40 m yard with W walls.
//   FindPath/W         one path query across the yard (nearest polygons, findPath, corners).
//   ChaseStep/N        one physics step of 4 agents chasing a player who runs in a circle:
//                      SetDestination to the player, the game's move by the agent's velocity,
//                      then the agents' step. Measured over 20,000 steps after a 1 s warm-up
//                      and N steps more: the cost must stay flat however long the chase goes on.
//   ChaseStepReplanAlways  the same with a full plan every step: what re-planning only on a
//                      noticeable move saves.
//
// At the end the run prints the ratios and exits 1 if a steady chase step allocated.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/ResultReporter.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavShape.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace {

using platform::NavShape;
using platform::NavSurface;

constexpr float kStep = 0.02f;
constexpr int kAgents = 4;
constexpr int kMeasuredSteps = 20000;
constexpr int kWarmUpSteps = 50;  // the first plans size the agents' corner lists

std::unique_ptr<platform::Engine> MakeEngine() {
    platform::EngineConfig config;
    config.contentDir = PAINTCREW_MINIMAL_CONTENT;
    std::string error;
    auto engine = platform::Engine::Create(config, nullptr, &error);
    if (!engine) {
        std::fprintf(stderr, "navigation_bench: the engine did not start: %s\n", error.c_str());
        std::exit(1);
    }
    return engine;
}

// A 40 x 40 m yard with walls 1 x 2 x 6 m on a grid, turned alternately along x and z.
std::vector<NavShape> Yard(int walls) {
    const glm::quat straight(1.0f, 0.0f, 0.0f, 0.0f);
    std::vector<NavShape> shapes{NavShape::Box(NavSurface::Walkable, {0, -0.5f, 0}, straight, {40, 1, 40})};
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(walls))));
    for (int i = 0; i < walls; ++i) {
        const float x = -15.0f + 30.0f * static_cast<float>(i % side) / static_cast<float>(side - 1);
        const float z = -15.0f + 30.0f * static_cast<float>(i / side) / static_cast<float>(side - 1);
        const glm::vec3 size = i % 2 ? glm::vec3(6, 2, 1) : glm::vec3(1, 2, 6);
        shapes.push_back(NavShape::Box(NavSurface::Obstacle, {x, 1, z}, straight, size));
    }
    return shapes;
}

platform::NavBuildSettings Settings() {
    platform::NavBuildSettings settings;
    settings.walkable.bits = 1u << 8;
    return settings;
}

void BuildMesh(benchmark::State& state) {
    auto engine = MakeEngine();
    const std::vector<NavShape> shapes = Yard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!engine->navigation().Build(shapes, Settings()))
            state.SkipWithError("the yard gave no mesh");
    }
    state.counters["polygons"] = engine->navigation().polygonCount();
}

void FindPath(benchmark::State& state) {
    auto engine = MakeEngine();
    const std::vector<NavShape> shapes = Yard(static_cast<int>(state.range(0)));
    engine->navigation().Build(shapes, Settings());
    std::vector<glm::vec3> corners;
    for (auto _ : state) {
        if (!engine->navigation().FindPath({-19, 0, -19}, {19, 0, 19}, corners))
            state.SkipWithError("no path across the yard");
        benchmark::DoNotOptimize(corners.data());
    }
}

// Four agents, updatePosition off, chasing one player around a circle through the walls.
class Chase {
public:
    explicit Chase(bool replanAlways) : engine_(MakeEngine()), replanAlways_(replanAlways) {
        engine_->navigation().Build(Yard(12), Settings());
        for (int i = 0; i < kAgents; ++i) {
            platform::SceneObject& object = engine_->world().CreateObject("Agent " + std::to_string(i));
            object.SetPosition({i % 2 ? 18.0f : -18.0f, 1.0f, i / 2 ? 18.0f : -18.0f});
            platform::NavAgent* agent = object.AddComponent<platform::NavAgent>();
            agent->updatePosition = false;
            agent->stoppingDistance = 0.3f;
            agents_.push_back(agent);
        }
    }
    void Step() {
        angle_ += kStep * 3.0f / 12.0f;  // 3 m/s on a 12 m circle
        const glm::vec3 player(12.0f * std::cos(angle_), 0.0f, 12.0f * std::sin(angle_));
        for (platform::NavAgent* agent : agents_) {
            if (replanAlways_)
                agent->ResetPath();
            agent->SetDestination(player);
            platform::SceneObject& object = agent->object();
            object.SetPosition(object.position() + agent->velocity() * kStep);
        }
        engine_->navigation().StepAgents(kStep);
    }
    long long Plans() const {
        long long plans = 0;
        for (const platform::NavAgent* agent : agents_)
            plans += agent->planCount();
        return plans;
    }

private:
    std::unique_ptr<platform::Engine> engine_;
    std::vector<platform::NavAgent*> agents_;
    float angle_ = 0.0f;
    bool replanAlways_;
};

void TimeChase(benchmark::State& state, bool replanAlways, long long already) {
    Chase chase(replanAlways);
    for (long long i = 0; i < kWarmUpSteps + already; ++i)
        chase.Step();
    const long long plansBefore = chase.Plans();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = testing_support::AllocationCount();
        chase.Step();
        allocations += testing_support::AllocationCount() - before;
    }
    state.counters["plans_per_step"] = benchmark::Counter(static_cast<double>(chase.Plans() - plansBefore),
                                                          benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void ChaseStep(benchmark::State& state) {
    TimeChase(state, false, state.range(0));
}

void ChaseStepReplanAlways(benchmark::State& state) {
    TimeChase(state, true, 0);
}

BENCHMARK(BuildMesh)->Arg(12)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(FindPath)->Arg(12)->Arg(40);
BENCHMARK(ChaseStep)->Arg(0)->Arg(20000)->Arg(200000)->Iterations(kMeasuredSteps);
BENCHMARK(ChaseStepReplanAlways)->Iterations(kMeasuredSteps);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    bench_support::ResultReporter reporter;
    if (!bench_support::RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n");
    bench_support::PrintRatio(reporter, "chase step after 20,000 steps vs. from the start:",
                              "ChaseStep/20000/iterations:20000", "ChaseStep/0/iterations:20000");
    bench_support::PrintRatio(reporter, "chase step after 200,000 steps vs. from the start:",
                              "ChaseStep/200000/iterations:20000", "ChaseStep/0/iterations:20000");
    bench_support::PrintRatio(reporter, "re-planning every step vs. on a noticeable move:",
                              "ChaseStepReplanAlways/iterations:20000", "ChaseStep/0/iterations:20000");
    bench_support::PrintRatio(reporter, "chase step of 4 agents vs. 4 bare path queries:",
                              "ChaseStep/0/iterations:20000", "FindPath/12", 4.0);
    bool allocated = false;
    for (const auto& [name, result] : reporter.results) {
        if (name.starts_with("ChaseStep/") && result.Counter("allocs_per_step") > 0.0) {
            std::printf("%s: a chase step allocated %.3f times on average (it must not)\n", name.c_str(),
                        result.Counter("allocs_per_step"));
            allocated = true;
        }
    }
    if (!allocated)
        std::printf("chase steps allocated nothing\n");
    return allocated ? 1 : 0;
}

// The interface's cost per frame, against the same frame without it.
//
//   Frame_Hud            Engine::RunFrame with a game screen of 130 interface objects on a
//                        canvas (panels, buttons with labels and icons, progress bars) and a
//                        finger held and moving over it: layout, hit targets, press animation.
//   Frame_HudNoCanvas    the same objects with the canvas switched off: the interface skips them.
//   Frame_EmptyScene     the engine's own fixed cost per frame.
//   Draw_Hud             UiRenderer::Draw of that screen into an offscreen 540 x 960 framebuffer,
//                        with the GPU work (Mesa's software rasteriser here) finished each time.
//
// Frame benchmarks count heap allocations after a warm-up; a steady frame must make none.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/ResultReporter.h"
#include "bench/support/SteadyFrames.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOffscreen.h"
#include "platform/ui/Widgets.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace {

constexpr int kRows = 13;
constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<platform::Engine> MakeEngine() {
    platform::EngineConfig config;
    config.contentDir = PAINTCREW_MINIMAL_CONTENT;
    std::string error;
    auto engine = platform::Engine::Create(config, nullptr, &error);
    if (!engine || !engine->scenes().LoadNow(0)) {
        std::fprintf(stderr, "ui_bench: the engine did not start: %s\n", error.c_str());
        std::exit(1);
    }
    return engine;
}

platform::SceneObject& Rect(platform::World& world, platform::SceneObject& parent, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    platform::SceneObject& object = world.CreateObject("Element", &parent);
    auto* rect = object.AddComponent<platform::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

// Thirteen rows of ten objects each, as a shop or settings screen has.
platform::Canvas* BuildHud(platform::Engine& engine) {
    platform::World& world = engine.world();
    platform::SceneObject& root = world.CreateObject("Hud");
    auto* canvas = root.AddComponent<platform::Canvas>();
    for (int row = 0; row < kRows; ++row) {
        const float y = 40.0f + 68.0f * static_cast<float>(row);
        auto& panel = Rect(world, root, {0, 0}, {1, 0}, {0, y}, {-40, 60});
        auto* image = panel.AddComponent<platform::Image>();
        image->cornerRadius = 20.0f;
        image->shadow = 8.0f;
        image->color = {1.0f, 0.97f, 0.9f, 1.0f};
        auto& title = Rect(world, panel, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
        title.AddComponent<platform::Text>()->text = "<b>Tank</b> size " + std::to_string(row);
        auto& bar = Rect(world, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 0}, {120, 20});
        bar.AddComponent<platform::Slider>()->value = 0.1f * static_cast<float>(row % 10);
        auto& button = Rect(world, panel, {1, 0.5f}, {1, 0.5f}, {-70, 0}, {120, 52});
        auto* body = button.AddComponent<platform::Image>();
        body->cornerRadius = 26.0f;
        body->bevel = 6.0f;
        body->color = {0.3f, 0.78f, 0.4f, 1.0f};
        button.AddComponent<platform::Button>()->onClick.AddListener([] {});
        auto& coin = Rect(world, button, {0, 0.5f}, {0, 0.5f}, {22, 2}, {30, 30});
        auto* icon = coin.AddComponent<platform::Image>();
        icon->sprite = "Coin";
        icon->raycastTarget = false;
        auto& price = Rect(world, button, {0, 0}, {1, 1}, {14, 2}, {-30, 0});
        price.AddComponent<platform::Text>()->text = std::to_string(100 * (row + 1));
        for (int dot = 0; dot < 3; ++dot) {
            auto& level =
                Rect(world, panel, {0, 0}, {0, 0}, {20.0f + 16.0f * static_cast<float>(dot), 8}, {12, 12});
            auto* mark = level.AddComponent<platform::Image>();
            mark->sprite = "Circle";
            mark->raycastTarget = false;
        }
    }
    return canvas;
}

// A finger that rests on the screen and slides up and down over the rows.
void HoldFinger(platform::Engine& engine) {
    engine.RunFrame(kFrame);
    engine.SetInputFeeder([](platform::Engine& e) {
        if (e.input().touchCount() == 0)
            e.input().TouchDown(0, {400.0f, 100.0f});
        const float y = 60.0f + static_cast<float>(e.time().FrameCount() % 60) * 14.0f;
        e.input().TouchMove(0, {400.0f, y});
    });
}

void Frame_Hud(benchmark::State& state) {
    auto engine = MakeEngine();
    BuildHud(*engine);
    HoldFinger(*engine);
    bench_support::TimeSteadyFrames(state, *engine, kFrame, 5);
}

void Frame_HudNoCanvas(benchmark::State& state) {
    auto engine = MakeEngine();
    BuildHud(*engine)->SetEnabled(false);
    HoldFinger(*engine);
    bench_support::TimeSteadyFrames(state, *engine, kFrame, 5);
}

void Frame_EmptyScene(benchmark::State& state) {
    auto engine = MakeEngine();
    bench_support::TimeSteadyFrames(state, *engine, kFrame, 5);
}

void Draw_Hud(benchmark::State& state) {
    auto engine = MakeEngine();
    BuildHud(*engine);
    engine->RunFrame(kFrame);
    platform::UiOffscreenDrawer drawer;
    std::string error;
    if (!drawer.Open(engine->screen(), platform::UiRendererOptions{}, &error)) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    for (auto _ : state)
        drawer.Draw(engine->world(), {0.3f, 0.5f, 0.9f, 1.0f});
    state.counters["draw_calls"] = drawer.renderer().lastFrame().drawCalls;
    state.counters["vertices"] = drawer.renderer().lastFrame().vertices;
}

BENCHMARK(Frame_Hud);
BENCHMARK(Frame_HudNoCanvas);
BENCHMARK(Frame_EmptyScene);
BENCHMARK(Draw_Hud)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    bench_support::ResultReporter reporter;
    if (!bench_support::RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n");
    bench_support::PrintRatio(reporter,
                              "frame with a 130-object interface vs. the same, switched off:", "Frame_Hud",
                              "Frame_HudNoCanvas");
    bench_support::PrintRatio(reporter, "frame with a 130-object interface vs. an empty scene:", "Frame_Hud",
                              "Frame_EmptyScene");
    bench_support::PrintRatio(reporter, "drawing that interface vs. laying it out in a frame:", "Draw_Hud",
                              "Frame_Hud");
    return bench_support::ReportSteadyAllocations(reporter, "Frame_") ? 1 : 0;
}

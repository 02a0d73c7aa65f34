#pragma once
// Runs the engine's frames in the window: real frame time (clamped), the window's events through
// the inspector and the devices into input, the frame, the 3D pass, the interface (the world's
// canvases), any extra overlay, the inspector (F1), requested screenshots, then the swap.
// Without vsync it paces itself to 60 frames a second unless told not to.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/WorldRenderer.h"
#include "platform/window/FrameStats.h"
#include "platform/window/Window.h"

namespace platform {

class Devices;
class Engine;
class Inspector;
class UiRenderer;

struct WindowLoopOptions {
    WindowOptions window;
    gfx::RendererOptions renderer;
    float maxFrameSeconds = 0.1f;
    // Above 0: every frame advances the game by this much, whatever the clock says (replays,
    // autoplay); the loop still paces itself to real time.
    float fixedFrameSeconds = 0.0f;
    // While the window has lost the focus the game stands still, silent, its progress saved.
    // Replays and autoplay keep running, so they repeat exactly whatever the desktop does.
    bool pauseWhenUnfocused = true;
    // Without vsync the loop waits out the rest of a 60th of a second after each frame; unpaced, the
    // next frame starts at once (to measure what a frame costs).
    bool paced = true;
};

struct ScreenshotRequest {
    std::int64_t frame = 0;  // counted from 0, the loop's first frame
    std::filesystem::path file;
};

struct ScreenshotResult {
    ScreenshotRequest request;
    bool taken = false;
    std::string error;  // why a taken screenshot was not written
};

class WindowLoop {
public:
    static constexpr float kPacedFrameSeconds = 1.0f / 60.0f;

    // Opens the window and makes the renderer. nullptr with the reason in `error`.
    static std::unique_ptr<WindowLoop> Open(const WindowLoopOptions& options, std::string* error);
    ~WindowLoop();

    Window& window() { return *window_; }
    const Window& window() const { return *window_; }
    gfx::WorldRenderer& renderer() { return *renderer_; }
    PixelSize drawableSize() const { return window_->drawableSize(); }

    // Opens the devices (input, sound, rumble) and the interface's drawing for the engine, which
    // must outlive this loop, and feeds its input from the window's events each frame; `alsoFeed`
    // runs after them (scripted input, the autoplay bot). False with the reason in `error` when
    // the devices or the interface's drawing cannot start.
    bool Attach(Engine& engine, std::function<void(Engine&)> alsoFeed, std::string* error);
    // Drawn after the interface, into the window's framebuffer of the given size (developer panels).
    void SetOverlay(std::function<void(int width, int height)> overlay) { overlay_ = std::move(overlay); }
    void RequestScreenshot(ScreenshotRequest request);

    // One frame. False once the window has been asked to close.
    bool RunFrame(Engine& engine);

    std::int64_t framesRun() const { return frame_; }
    const FrameStats& stats() const { return stats_; }
    const std::vector<ScreenshotResult>& screenshots() const { return screenshots_; }
    // The developer's inspector (F1), made by Attach and drawn after the interface.
    Inspector* inspector() { return inspector_.get(); }

private:
    using Clock = std::chrono::steady_clock;
    WindowLoop() = default;
    void TakeScreenshots(PixelSize size);
    // A frame while the window is away: no game frame, only the desktop's events.
    bool WaitAway(Engine& engine);

    WindowLoopOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<gfx::WorldRenderer> renderer_;
    std::unique_ptr<Devices> devices_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<Inspector> inspector_;
    Engine* engine_ = nullptr;
    std::function<void(int, int)> overlay_;
    std::vector<ScreenshotResult> screenshots_;
    FrameStats stats_;
    std::int64_t frame_ = 0;
    Clock::time_point lastFrameStart_{};
    bool away_ = false;
};

}  // namespace platform

/*
 * Drives one engine frame after another and draws each into the window. Attach wires the engine to
 * the window: during engine.RunFrame the input feeder polls the window, whose sink passes events
 * to the devices, which then feed the input. RunFrame draws only after that, in layers from the
 * world up to the inspector, and swaps last. When the focus is lost, WaitAway takes the place of
 * whole frames and does the polling itself, since the feeder is not running.
 */
#include "platform/window/WindowLoop.h"

#include <thread>

#include "platform/core/Log.h"
#include "platform/devices/Devices.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/FramebufferCapture.h"
#include "platform/inspector/Inspector.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/UiRenderer.h"

namespace platform {

std::unique_ptr<WindowLoop> WindowLoop::Open(const WindowLoopOptions& options, std::string* error) {
    std::unique_ptr<WindowLoop> loop(new WindowLoop());
    loop->options_ = options;
    // The window comes first because it makes the GL context current, which the renderer's GPU
    // resources need.
    loop->window_ = Window::Open(options.window, error);
    if (!loop->window_)
        return nullptr;
    std::string reason;
    loop->renderer_ = gfx::WorldRenderer::Create(options.renderer, &reason);
    if (!loop->renderer_) {
        if (error)
            *error = "the renderer cannot start: " + reason;
        return nullptr;
    }
    return loop;
}

// The devices go while the engine is still there, the renderer's GPU resources before the
// window's context.
WindowLoop::~WindowLoop() {
    // The feeder holds a pointer to this loop, and the engine outlives it, so the feeder is
    // removed before anything it uses goes away.
    if (engine_)
        engine_->SetInputFeeder(nullptr);
    devices_.reset();
    inspector_.reset();
    if (ui_)
        ui_->Shutdown();
    ui_.reset();
    renderer_.reset();
}

bool WindowLoop::Attach(Engine& engine, std::function<void(Engine&)> alsoFeed, std::string* error) {
    std::string reason;
    devices_ = Devices::Open(engine, window_->nativeWindow(), &reason);
    if (!devices_) {
        if (error)
            *error = reason;
        return false;
    }
    auto ui = std::make_unique<UiRenderer>();
    UiRendererOptions uiOptions;
    uiOptions.contentDir = engine.config().contentDir;
    if (!ui->Init(uiOptions, &reason)) {
        // Undoes the first half, so a failed Attach leaves no devices behind; engine_ is still
        // null and no hook or feeder has been set.
        devices_.reset();
        if (error)
            *error = "the interface cannot be drawn: " + reason;
        return false;
    }
    ui_ = std::move(ui);
    engine_ = &engine;
    engine.interpolation().SetEnabled(true);
    inspector_ = std::make_unique<Inspector>(engine, *window_);
    window_->AddEventHook(
        [this](const SDL_Event& event) { return inspector_ && inspector_->HandleEvent(event); });
    window_->SetInputSink([this](const SDL_Event& event) { devices_->HandleEvent(&event); });
    engine.screen() = Screen{drawableSize().width, drawableSize().height};
    engine.SetInputFeeder([this, alsoFeed = std::move(alsoFeed)](Engine& running) {
        window_->PollEvents();
        devices_->FeedInput();
        // The screen follows resizes, fullscreen and high-DPI before any component reads it.
        const PixelSize size = window_->drawableSize();
        if (size.width > 0 && size.height > 0)
            running.screen() = Screen{size.width, size.height};
        if (alsoFeed)
            alsoFeed(running);
    });
    return true;
}

void WindowLoop::RequestScreenshot(ScreenshotRequest request) {
    screenshots_.push_back(ScreenshotResult{std::move(request), false, {}});
}

bool WindowLoop::RunFrame(Engine& engine) {
    if (options_.pauseWhenUnfocused && !window_->focused())
        return WaitAway(engine);
    const Clock::time_point start = Clock::now();
    // The first frame has no predecessor, and lastFrameStart_ is still the clock's zero point, so
    // a 60th of a second is used instead.
    const double sincePrevious =
        frame_ == 0 ? kPacedFrameSeconds : std::chrono::duration<double>(start - lastFrameStart_).count();
    lastFrameStart_ = start;

    // The clamp limits how far a stall can advance the game: at the default maximum, a frame that
    // took 2 s counts as 0.1 s.
    engine.RunFrame(options_.fixedFrameSeconds > 0.0f
                        ? options_.fixedFrameSeconds
                        : ClampFrameSeconds(sincePrevious, options_.maxFrameSeconds));

    // Read again after the engine's frame, because events polled during it may have resized the
    // window.
    const PixelSize size = window_->drawableSize();
    renderer_->Render(engine.world(), size.width, size.height, engine.time().DeltaTime());
    int drawCalls = renderer_->lastFrame().drawCalls;
    if (ui_) {
        ui_->Draw(engine.world(), Screen{size.width, size.height});
        drawCalls += ui_->lastFrame().drawCalls;
    }
    if (overlay_)
        overlay_(size.width, size.height);
    if (inspector_)
        inspector_->Draw(
            size.width, size.height,
            {stats_.last(), renderer_->lastFrame().drawCalls, ui_ ? ui_->lastFrame().drawCalls : 0});
    TakeScreenshots(size);
    // Measured before the swap, so waiting for vsync or for the pacing below does not count as
    // work.
    const double work = std::chrono::duration<double>(Clock::now() - start).count();

    window_->Swap();
    if (!window_->vsync() && options_.paced) {
        // The deadline counts from the frame's start. If drawing and swapping took 6 ms, about
        // 10.7 ms are slept; a frame that is already late does not wait.
        const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(kPacedFrameSeconds));
        std::this_thread::sleep_until(due);
    }
    // The unclamped time goes into the statistics, so a stall shows at its real length.
    stats_.Add(FrameSample{static_cast<float>(sincePrevious), static_cast<float>(work), drawCalls});
    ++frame_;
    return !window_->closeRequested();
}

// Stands in for a frame while the focus is away. Pausing the sound and saving happen only on the
// first call of an absence, guarded by away_. The frame counter does not move, so screenshots
// requested by frame number keep their place.
bool WindowLoop::WaitAway(Engine& engine) {
    if (!away_) {
        away_ = true;
        if (devices_)
            devices_->SetSoundPaused(true);
        // A player who switches away may never come back: what they have earned is kept now.
        if (!engine.store().Save())
            Log::Warning("[window] the progress could not be saved while the game pauses");
        Log::Info("[window] the window lost the focus: the game pauses");
    }
    window_->PollEvents();
    if (window_->focused()) {
        away_ = false;
        if (devices_)
            devices_->SetSoundPaused(false);
        // The next frame advances one frame's time, not the time spent away.
        lastFrameStart_ = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(kPacedFrameSeconds));
        Log::Info("[window] the window has the focus again: the game goes on");
    } else {
        // Keeps the wait from spinning a core; a returning focus is noticed within about 30 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return !window_->closeRequested();
}

void WindowLoop::TakeScreenshots(PixelSize size) {
    for (ScreenshotResult& shot : screenshots_) {
        // frame_ is raised only after the swap, so 0 here is the first frame. A request for a
        // frame already past stays untaken.
        if (shot.taken || shot.request.frame != frame_)
            continue;
        // Marked before the capture, so a failed write is reported once, with its reason in the
        // result, and not tried again.
        shot.taken = true;
        const gfx::Image image = gfx::CaptureWindow(size.width, size.height);
        if (gfx::WritePng(shot.request.file, image, &shot.error)) {
            Log::Info("[window] screenshot of frame " + std::to_string(frame_) + " written to " +
                      shot.request.file.string());
        } else {
            Log::Error("[window] screenshot of frame " + std::to_string(frame_) + ": " + shot.error);
        }
    }
}

}  // namespace platform

/*
 * Runs the game session inside a window loop and turns the outcome into an exit code. Setup goes
 * session, loop, session start at the loop's drawable size, screenshot requests, then attaching
 * the engine; a failure to open, start or attach prints its error and returns 1. Frames then run
 * one at a time until something ends the run, and the reason goes to the session's end step
 * together with a callback that prints the frame statistics.
 */
#include "app/WindowRunner.h"

#include <cstdio>
#include <iostream>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/StopSignal.h"
#include "platform/core/Log.h"
#include "platform/window/WindowLoop.h"

namespace app {

int WindowRunner::Run() {
    // Before the loop: the engine must outlive the devices the loop holds.
    GameSession session(options_);
    platform::WindowLoopOptions loopOptions;
    loopOptions.window.width = options_.screen.width;
    loopOptions.window.height = options_.screen.height;
    loopOptions.paced = !options_.unpaced;
    // A played or scripted run steps fixed frames, as a headless one does, so it repeats exactly.
    if (options_.autoplay || !options_.inputFile.empty()) {
        loopOptions.fixedFrameSeconds = HeadlessRunner::kFrameTime;
        loopOptions.pauseWhenUnfocused = false;
    }
    std::string error;
    std::unique_ptr<platform::WindowLoop> loop = platform::WindowLoop::Open(loopOptions, &error);
    if (!loop) {
        std::cerr << "paintcrew: " << error << " (use --headless to run without a window)\n";
        return 1;
    }
    // The session starts with the size the opened window really has in pixels, which may differ
    // from the width and height asked for in the options.
    const platform::PixelSize drawable = loop->drawableSize();
    if (!session.Start(platform::Screen{drawable.width, drawable.height}, /*draws=*/true, &error)) {
        std::cerr << "paintcrew: " << error << '\n';
        return 1;
    }
    for (const ScreenshotOption& shot : options_.screenshots)
        loop->RequestScreenshot(platform::ScreenshotRequest{shot.frame, shot.file});

    platform::Engine& engine = session.engine();
    // Stays empty when the session feeds no input. Otherwise it holds references to two locals of
    // this function, so it must not be called after Run returns.
    std::function<void(platform::Engine&)> feed;
    if (session.feedsInput())
        feed = [&session, &loop](platform::Engine& e) { session.FeedInput(e, loop->framesRun()); };
    if (!loop->Attach(engine, std::move(feed), &error)) {
        std::cerr << "paintcrew: " << error << '\n';
        return 1;
    }

    // Stands unless the loop below or a signal replaces it; a time limit is reported under this
    // name too.
    const char* stoppedBy = "frame limit";
    while (true) {
        // Signal and limits are tested before a frame runs, so a limit of 0 frames draws none.
        if (StopRequested())
            break;
        if (LimitReached(loop->framesRun(), engine.time().UnscaledNow()))
            break;
        if (!loop->RunFrame(engine)) {
            stoppedBy = "window closed";
            break;
        }
        if (session.WonEnough()) {
            stoppedBy = "levels won";
            break;
        }
    }
    // Asked again after the loop, so a signal that came during the last frame takes precedence
    // over the reason set there.
    if (const int signal = StopRequested()) {
        stoppedBy = SignalName(signal);
        platform::Log::Info(std::string("[app] stopped by ") + stoppedBy + " after " +
                            std::to_string(loop->framesRun()) + " frame(s)");
    }
    const int code = session.End(stoppedBy, loop->framesRun(),
                                 [this, &loop](std::ostream& out) { PrintFrameSummary(*loop, out); });
    // Checked after the session has ended; a missing screenshot turns even a successful code into
    // 1.
    if (ScreenshotsMissing(*loop))
        return 1;
    return code;
}

// A frame limit takes precedence: when both are set, the seconds are ignored. With neither, the
// run has no limit of its own.
bool WindowRunner::LimitReached(std::int64_t framesRun, double gameSeconds) const {
    if (options_.frames)
        return framesRun >= *options_.frames;
    if (options_.seconds)
        return gameSeconds + 1e-9 >= *options_.seconds;
    return false;
}

// Goes through all the requests without stopping at the first failure, so each one gets its own
// message on stderr.
bool WindowRunner::ScreenshotsMissing(const platform::WindowLoop& loop) const {
    bool missing = false;
    for (const platform::ScreenshotResult& shot : loop.screenshots()) {
        if (!shot.taken) {
            std::cerr << "paintcrew: no screenshot of frame " << shot.request.frame
                      << ": the run ended after " << loop.framesRun() << " frame(s)\n";
            missing = true;
        } else if (!shot.error.empty()) {
            std::cerr << "paintcrew: the screenshot of frame " << shot.request.frame
                      << " was not written: " << shot.error << '\n';
            missing = true;
        }
    }
    return missing;
}

void WindowRunner::PrintFrameSummary(const platform::WindowLoop& loop, std::ostream& out) const {
    const platform::FrameSummary summary = loop.stats().Summarize();
    const platform::PixelSize size = loop.window().drawableSize();
    char line[160];
    out << "  window: " << size.width << "x" << size.height << " pixels, vsync "
        << (loop.window().vsync() ? "on" : (options_.unpaced ? "off (unpaced)" : "off (paced to 60 Hz)"))
        << '\n';
    std::snprintf(line, sizeof line, "  median frame time: %.2f ms (work %.2f ms, worst work %.2f ms)\n",
                  summary.medianFrameMs, summary.medianWorkMs, summary.worstWorkMs);
    out << line;
    std::snprintf(line, sizeof line, "  draw calls per frame: median %.0f (max %d)\n",
                  summary.medianDrawCalls, summary.maxDrawCalls);
    out << line;
    // Lists just the shots that were written; ScreenshotsMissing reports the others.
    for (const platform::ScreenshotResult& shot : loop.screenshots()) {
        if (shot.taken && shot.error.empty())
            out << "  screenshot: frame " << shot.request.frame << " -> " << shot.request.file.string()
                << '\n';
    }
}

}  // namespace app

/*
 * Drives a GameSession through fixed-length frames with no window. Run starts the session, hooks
 * up its input if there is any, and steps the engine until the frame limit, enough wins or a stop
 * signal; the session's End then supplies the exit code.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <iostream>

#include "app/GameSession.h"
#include "app/StopSignal.h"
#include "platform/core/Log.h"

namespace app {

int HeadlessRunner::Run() {
    GameSession session(options_);
    std::string error;
    if (!session.Start(options_.screen, /*draws=*/false, &error)) {
        std::cerr << "paintcrew: " << error << '\n';
        return 1;
    }
    platform::Log::Info("[app] " + why_ + "; running headless");
    if (!options_.frames && !options_.seconds)
        platform::Log::Info("[app] no --frames or --seconds: stopping after 10 s of game time");
    if (!options_.screenshots.empty())
        platform::Log::Warning("[app] --screenshot needs a window; this headless run takes none");

    platform::Engine& engine = session.engine();
    std::int64_t frame = 0;
    // The feeder holds `frame` by reference, so each RunFrame sees the loop's current count; a
    // copy would feed frame 0 every time.
    if (session.feedsInput())
        engine.SetInputFeeder([&session, &frame](platform::Engine& e) { session.FeedInput(e, frame); });

    const std::int64_t limit = FrameLimit();
    std::int64_t framesRun = 0;
    const char* stoppedBy = "frame limit";
    for (frame = 0; frame < limit; ++frame) {
        if (StopRequested())
            break;
        engine.RunFrame(kFrameTime);
        ++framesRun;
        if (session.WonEnough()) {
            stoppedBy = "levels won";
            break;
        }
    }
    // Asked again after the loop, so a signal that arrives during the last frame is named even if
    // the limit or the wins ended the run.
    if (const int signal = StopRequested()) {
        stoppedBy = SignalName(signal);
        platform::Log::Info(std::string("[app] stopped by ") + stoppedBy + " after " +
                            std::to_string(framesRun) + " frame(s)");
    }
    return session.End(stoppedBy, framesRun, nullptr);
}

std::int64_t HeadlessRunner::FrameLimit() const {
    if (options_.frames)
        return *options_.frames;
    // A part of a frame counts as a whole one: 0.02 s is about 1.2 frames and gives 2.
    const double seconds = options_.seconds.value_or(kDefaultSeconds);
    // The frames whose time reaches `seconds`; the tolerance keeps 10 s at 600 frames.
    return static_cast<std::int64_t>(std::ceil(seconds / static_cast<double>(kFrameTime) - 1e-6));
}

}  // namespace app

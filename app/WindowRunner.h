#pragma once
// A run in the game's window: real frame time, drawn every frame, until the window is closed
// (or the frame or time limit, or SIGINT/SIGTERM). The summary adds the frame time and draw
// calls, and --screenshot writes PNGs of chosen frames.

#include <cstdint>
#include <iosfwd>

#include "app/Options.h"

namespace platform {
class WindowLoop;
}

namespace app {

class WindowRunner {
public:
    explicit WindowRunner(Options options) : options_(std::move(options)) {}

    // The process exit code: as a headless run's, and 1 when the window cannot open or a
    // screenshot asked for was not written.
    int Run();

private:
    bool LimitReached(std::int64_t framesRun, double gameSeconds) const;
    bool ScreenshotsMissing(const platform::WindowLoop& loop) const;
    void PrintFrameSummary(const platform::WindowLoop& loop, std::ostream& out) const;

    Options options_;
};

}  // namespace app

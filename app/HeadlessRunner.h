#pragma once
// A run without a window: fixed 1/60 s frames from the start scene until the frame or time
// limit (or SIGINT/SIGTERM), then a summary on stdout and, if asked, the store as JSON.

#include <cstdint>
#include <string>

#include "app/Options.h"

namespace app {

class HeadlessRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // A headless run needs an end; without --frames or --seconds it is this much game time.
    static constexpr double kDefaultSeconds = 10.0;

    // `why` says in the log why this run has no window.
    HeadlessRunner(Options options, std::string why) : options_(std::move(options)), why_(std::move(why)) {}

    // The process exit code: 0 after a full or signal-stopped run, 1 when start-up fails or a
    // scene of the run could not be loaded for bad content (the reason is on stderr as
    // "paintcrew: ...").
    int Run();

private:
    std::int64_t FrameLimit() const;

    Options options_;
    std::string why_;
};

}  // namespace app

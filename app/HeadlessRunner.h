#pragma once
// A run without a window: fixed 1/60 s frames from the start scene until the frame or time
// limit (or SIGINT/SIGTERM), then a summary on stdout and, if asked, the store as JSON.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "autoplay/AutoplayBot.h"
#include "platform/engine/Engine.h"
#include "platform/input/ScriptedInput.h"

namespace app {

class HeadlessRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // A headless run needs an end; without --frames or --seconds it is this much game time.
    static constexpr double kDefaultSeconds = 10.0;

    explicit HeadlessRunner(Options options) : options_(std::move(options)) {}

    // The process exit code: 0 after a full or signal-stopped run, 1 when start-up fails or a
    // scene of the run could not be loaded for bad content (the reason is on stderr as
    // "paintcrew: ...").
    int Run();

private:
    bool Start(std::string* error);
    bool StartScene(std::string* error);
    std::int64_t FrameLimit() const;
    void PrintSummary(const char* stoppedBy) const;

    Options options_;
    std::optional<platform::ScriptedInput> script_;
    std::optional<autoplay::AutoplayBot> bot_;
    std::unique_ptr<platform::Engine> engine_;
    platform::Subscription loads_;
    platform::Subscription failedLoads_;
    platform::Subscription wins_;
    platform::Subscription fails_;
    int levelsWon_ = 0;
    int levelsFailed_ = 0;
    std::vector<int> loadedScenes_;
    std::vector<int> failedScenes_;
    std::int64_t frame_ = 0;  // the frame being run, counted from 0
    std::int64_t framesRun_ = 0;
};

}  // namespace app

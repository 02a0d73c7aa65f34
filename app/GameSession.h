#pragma once
// What a headless and a windowed run share: the data folder and log, the seed, the engine with
// the game's types, the --set values, scripted input, the autoplay bot and the start scene; at
// the end the summary on stdout, the store dump and the exit code.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "autoplay/AutoplayBot.h"
#include "platform/engine/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/store/DataFolderLock.h"

namespace app {

class GameSession {
public:
    explicit GameSession(const Options& options) : options_(options) {}

    // False with the reason in `error` (the start-up failures: data folder, log, input file,
    // content, store, start scene). `screen` is the screen size the game sees; `draws` is false
    // for a run with no window, which then skips the work that only changes what is drawn.
    bool Start(const platform::Screen& screen, bool draws, std::string* error);

    platform::Engine& engine() { return *engine_; }
    // Whether the run's input comes (also) from a script or the bot.
    bool feedsInput() const { return script_ || bot_; }
    // The scripted input of `frame` (counted from 0), then the bot's play.
    void FeedInput(platform::Engine& engine, std::int64_t frame);
    // The run has won the levels --wins asks for.
    bool WonEnough() const { return options_.stopAfterWins && levelsWon_ >= *options_.stopAfterWins; }

    // Shuts the engine down, prints the summary (with the runner's own lines from `moreSummary`)
    // and the store if asked. 0, or 1 when a scene of the run failed to load for bad content.
    int End(const char* stoppedBy, std::int64_t framesRun,
            const std::function<void(std::ostream&)>& moreSummary);

private:
    bool StartScene(std::string* error);
    void SceneLoaded(int index);
    void LevelWon();

    struct Win {
        int scene = -1;
        double secondsInScene = 0.0;  // game time from the scene's load to the win
    };

    const Options& options_;
    std::unique_ptr<platform::DataFolderLock> dataLock_;  // first made, last gone
    std::optional<platform::ScriptedInput> script_;
    std::unique_ptr<platform::Engine> engine_;
    std::optional<autoplay::AutoplayBot> bot_;  // after the engine: it goes first
    platform::Subscription loads_;
    platform::Subscription failedLoads_;
    platform::Subscription wins_;
    platform::Subscription fails_;
    std::uint64_t seed_ = 0;
    int levelsWon_ = 0;
    int levelsFailed_ = 0;
    std::vector<int> loadedScenes_;
    std::vector<Win> winList_;
    double sceneLoadedAt_ = 0.0;
    int viaBootTo_ = -1;  // the scene --via-boot goes on to once the boot route has loaded one
    std::vector<int> failedScenes_;
};

}  // namespace app

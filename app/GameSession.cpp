/*
 * Brings a run up in a fixed order, records what happens in it through event subscriptions, and
 * reports it at the end. Start takes the folder lock, opens the log, seeds the random generator,
 * creates the engine, stores the --set values and loads the first scene. While frames run, the
 * scene and win handlers fill the lists and counters that End prints. End and the event handlers
 * use the engine without a check, so they need a Start that got as far as creating it.
 */
#include "app/GameSession.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "app/StopSignal.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace app {
namespace {

std::string SceneLabel(const platform::Content& content, int index) {
    return content.SceneName(index) + " (build index " + std::to_string(index) + ")";
}

std::string SceneList(const platform::Content& content) {
    std::string list;
    // The separator goes before each entry but the first, where i is 0, giving text such as "0
    // Boot, 1 Yard".
    for (int i = 0; i < content.SceneCount(); ++i)
        list += (i ? ", " : "") + std::to_string(i) + " " + content.SceneName(i);
    return list;
}

}  // namespace

bool GameSession::Start(const platform::Screen& screen, bool draws, std::string* error) {
    platform::Log::SetLevel(options_.logLevel);
    // The console's info lines would mix with the JSON on stdout; the log file keeps them.
    platform::Log::SetConsoleLevel(
        options_.dumpStore ? std::max(options_.logLevel, platform::LogLevel::Warning) : options_.logLevel);

    // Before anything in the folder is touched: a second copy must leave the save alone.
    dataLock_ = platform::DataFolderLock::Acquire(options_.dataDir, error);
    if (!dataLock_)
        return false;
    std::error_code ec;
    // A bare file name such as run.log has an empty parent, which means the current folder, so
    // there is nothing to create.
    if (const std::filesystem::path folder = options_.logFile.parent_path(); !folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        // The error code is tested and not the return value, because create_directories also
        // returns false when the folder is already there.
        if (ec) {
            *error = "cannot create the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    if (!platform::Log::OpenFile(options_.logFile.string())) {
        *error = "cannot open the log file " + options_.logFile.string();
        return false;
    }
    platform::Log::Info(std::string("[app] paintcrew ") + PAINTCREW_VERSION + " starting; content " +
                        options_.contentDir.string() + ", data " + options_.dataDir.string());

    if (!options_.inputFile.empty()) {
        script_ = platform::ScriptedInput::Load(options_.inputFile, error);
        if (!script_)
            return false;
    }
    // Without --seed every install would draw the same level colours; the seed is printed so a
    // run can still be replayed.
    seed_ = options_.seed ? *options_.seed : platform::Random::EntropySeed();
    // Seeding comes before the engine and the first scene exist, so whatever they draw from this
    // generator already follows from the printed seed.
    platform::Random::Seed(seed_);
    platform::Log::Info("[app] random seed " + std::to_string(seed_));

    platform::EngineConfig config;
    config.contentDir = options_.contentDir;
    config.dataDir = options_.dataDir;
    config.screen = screen;
    config.draws = draws;
    engine_ = platform::Engine::Create(config, game::RegisterGameTypes, error);
    if (!engine_)
        return false;

    // The store is open now; the values must be on disk before the game reads them.
    if (!options_.settings.empty()) {
        // Applied in command-line order, so when a key is given twice the later value is written
        // last.
        for (const StoreSetting& setting : options_.settings)
            ApplySetting(setting, engine_->store());
        if (!engine_->store().Save()) {
            *error = "the --set values could not be saved to " + engine_->store().File().string();
            return false;
        }
    }

    if (options_.autoplay)
        bot_.emplace(*engine_);
    // Subscribed before StartScene, so the very first load is recorded too and can drive the
    // --via-boot step. The handlers capture `this`, so the session must stay at its address while
    // they are subscribed.
    loads_ = platform::Subscription(engine_->scenes().sceneLoaded, [this](int index) { SceneLoaded(index); });
    failedLoads_ = platform::Subscription(engine_->scenes().sceneLoadFailed,
                                          [this](int index) { failedScenes_.push_back(index); });
    wins_ = platform::Subscription(game::GameManager::OnWin, [this] { LevelWon(); });
    fails_ = platform::Subscription(game::GameManager::OnFail, [this] { ++levelsFailed_; });
    return StartScene(error);
}

// The script writes to the input of the engine passed in; the bot needs no argument because it was
// built on engine_ in Start.
void GameSession::FeedInput(platform::Engine& engine, std::int64_t frame) {
    if (script_)
        script_->Apply(frame, engine.input());
    if (bot_)
        bot_->Play();
}

bool GameSession::StartScene(std::string* error) {
    const platform::Content& content = engine_->content();
    int index = 0;
    if (!options_.scene.empty()) {
        const std::string& scene = options_.scene;
        int number = 0;
        // The text is an index only if the number reaches its end: "12" is index 12, while "3rd"
        // stops after one character and is looked up as a name. A number too large for int is also
        // looked up as a name.
        const auto [end, failure] = std::from_chars(scene.data(), scene.data() + scene.size(), number);
        const bool isNumber = failure == std::errc() && end == scene.data() + scene.size();
        index = isNumber ? number : content.SceneIndex(scene);
        // One range check serves both routes: it refuses -1 or a too large index, and it relies on
        // SceneIndex giving an out-of-range value for an unknown name.
        if (index < 0 || index >= content.SceneCount()) {
            *error =
                "--scene " + scene + ": the build list has no such scene (it has " + SceneList(content) + ")";
            return false;
        }
    }
    // Reached with an empty build list only when no --scene was given, as the range check above
    // refuses every index then.
    if (content.SceneCount() == 0) {
        *error = "the content in " + content.root().string() + " has no scenes in its build list";
        return false;
    }
    // Must be set before LoadNow, since SceneLoaded reads it. With --scene 3 --via-boot, 3 is kept
    // here and scene 0 is loaded; asking for scene 0 itself needs no detour.
    if (options_.viaBoot && index != 0) {
        viaBootTo_ = index;
        index = 0;
    }
    if (!engine_->scenes().LoadNow(index)) {
        *error = "the start scene " + SceneLabel(content, index) + " has content errors (see the log above)";
        return false;
    }
    return true;
}

void GameSession::SceneLoaded(int index) {
    loadedScenes_.push_back(index);
    // Taken again at every load, so a win after a restart counts only the time since that restart.
    sceneLoadedAt_ = engine_->time().Now();
    // The boot scene has sent the game where a launch goes; from there on to the scene asked for.
    if (viaBootTo_ >= 0 && index != 0) {
        // With 3 asked for, the load of scene 0 passes by; if boot then loads 1, scene 3 is
        // requested here. If boot went to 3 by itself, it isn't loaded a second time.
        if (index != viaBootTo_)
            engine_->scenes().LoadScene(viaBootTo_);
        // Cleared after the first scene past boot, so the game's own later scene changes are left
        // alone.
        viaBootTo_ = -1;
    }
}

void GameSession::LevelWon() {
    ++levelsWon_;
    // A scene loaded at 12.5 s and won at 40.0 s is stored as 27.5 s, in scaled game time.
    winList_.push_back(Win{engine_->scenes().activeSceneIndex(), engine_->time().Now() - sceneLoadedAt_});
}

int GameSession::End(const char* stoppedBy, std::int64_t framesRun,
                     const std::function<void(std::ostream&)>& moreSummary) {
    // Shutdown comes first so the summary and the store dump show the state after it. The engine
    // object itself lives on, which keeps the content, time and store references below valid.
    engine_->Shutdown();

    const platform::Content& content = engine_->content();
    const platform::Time& time = engine_->time();
    std::cout << "run summary:\n";
    for (int index : loadedScenes_)
        std::cout << "  scene loaded: " << SceneLabel(content, index) << '\n';
    for (int index : failedScenes_)
        std::cout << "  scene not loaded (bad content): " << SceneLabel(content, index) << '\n';
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.3f (scaled %.3f)", time.UnscaledNow(), time.Now());
    std::cout << "  frames: " << framesRun << '\n'
              << "  game seconds: " << seconds << '\n'
              << "  active scene: " << SceneLabel(content, engine_->scenes().activeSceneIndex()) << '\n'
              << "  stopped by: " << stoppedBy << '\n'
              << "  seed: " << seed_ << '\n'
              << "  levels won: " << levelsWon_ << ", failed: " << levelsFailed_ << '\n';
    for (const Win& win : winList_) {
        std::snprintf(seconds, sizeof seconds, "%.1f", win.secondsInScene);
        std::cout << "  level won: " << SceneLabel(content, win.scene) << " after " << seconds
                  << " s in the scene\n";
    }
    if (bot_)
        std::cout << "  autoplay: " << bot_->report().Describe() << '\n';
    if (script_)
        std::cout << "  input events applied: " << script_->AppliedCount() << " of "
                  << script_->events().size() << '\n';
    // The headless runner passes nullptr, and calling an empty std::function would throw.
    if (moreSummary)
        moreSummary(std::cout);

    if (options_.dumpStore)
        std::cout << StoreToJson(engine_->store()) << '\n';
    std::cout.flush();
    // Only scenes that failed to load change the exit code; lost levels do not.
    if (!failedScenes_.empty()) {
        std::cerr << "paintcrew: " << failedScenes_.size()
                  << " scene load(s) failed for bad content during the run (see the log)\n";
        return 1;
    }
    return 0;
}

}  // namespace app

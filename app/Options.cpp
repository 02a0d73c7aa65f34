/*
 * Turns the command line into an Options value and then fills the gaps from the environment.
 * ParseCommandLine lets CLI11 collect most values as text, and the Check functions judge that text
 * while it parses. Afterwards the same parsers run again to convert it, which is why their results
 * can be used there without another test. Paths not given stay empty, and ResolveDefaults takes an
 * empty path as the sign to choose a default, so it has to run after parsing and before the paths
 * are used.
 */
#include "app/Options.h"

#include "app/ParseWhole.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>

namespace app {
namespace {

// CLI11 validators return an empty string when the text is fine, else the message.
std::string CheckFrames(const std::string& text) {
    // Zero is accepted: a headless run then starts and ends without running a frame. The type
    // matches Options::frames, so whatever passes here also fits there.
    std::int64_t frames = 0;
    if (!ParseWhole(text, frames) || frames < 0)
        return "expected a whole number of frames 0 or more, got '" + text + "'";
    return {};
}

// Up to about 30 000 years of game time, so the frame count cannot overflow.
constexpr double kMaxSeconds = 1e12;

std::string CheckSeconds(const std::string& text) {
    // Written as !(seconds > 0.0) because from_chars also reads "nan", which fails every
    // comparison and is refused this way; "inf" is stopped by the upper bound. At 60 frames a
    // second the bound gives about 6e13 frames, well inside 64 bits.
    double seconds = 0.0;
    if (!ParseWhole(text, seconds) || !(seconds > 0.0) || seconds > kMaxSeconds)
        return "expected a number of seconds above 0, got '" + text + "'";
    return {};
}

std::string CheckWins(const std::string& text) {
    // Zero is refused because WonEnough would already be true with no level won, ending the run
    // after its first frame.
    int wins = 0;
    if (!ParseWhole(text, wins) || wins < 1)
        return "expected a whole number of levels 1 or more, got '" + text + "'";
    return {};
}

std::string CheckSeed(const std::string& text) {
    // from_chars takes no minus sign for an unsigned type, so "-1" is refused, and so is a number
    // above 64 bits.
    std::uint64_t seed = 0;
    if (!ParseWhole(text, seed))
        return "expected a whole number 0 or more, got '" + text + "'";
    return {};
}

std::optional<platform::Screen> ParseScreen(std::string_view text) {
    // Splits at the first x, so "540x960x2" leaves "960x2" as the height and fails, as does "540x"
    // with its empty height.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    platform::Screen screen;
    if (!ParseWhole(text.substr(0, x), screen.width) || !ParseWhole(text.substr(x + 1), screen.height))
        return std::nullopt;
    if (screen.width <= 0 || screen.height <= 0)
        return std::nullopt;
    return screen;
}

std::string CheckScreen(const std::string& text) {
    if (!ParseScreen(text))
        return "expected WIDTHxHEIGHT in pixels such as 540x960, got '" + text + "'";
    return {};
}

std::optional<ScreenshotOption> ParseScreenshot(std::string_view text) {
    // Splits at the first colon, so the file name may hold more of them: "30:a:b.png" is frame 30
    // and file a:b.png. A colon at the very end means there is no file name.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon + 1 == text.size())
        return std::nullopt;
    ScreenshotOption shot;
    if (!ParseWhole(text.substr(0, colon), shot.frame) || shot.frame < 0)
        return std::nullopt;
    shot.file = std::string(text.substr(colon + 1));
    return shot;
}

std::string CheckScreenshot(const std::string& text) {
    if (!ParseScreenshot(text))
        return "expected FRAME:FILE with a whole frame number 0 or more, such as 30:shot.png, got '" + text +
               "'";
    return {};
}

std::string CheckSetting(const std::string& text) {
    // ParseSetting words its own message, which becomes the validator's result; it must not be
    // empty on failure, or CLI11 would take the text as fine.
    std::string error;
    if (!ParseSetting(text, &error))
        return error;
    return {};
}

// Names are matched exactly, so "Info" is refused. The message in CheckLogLevel and the type name
// of --log-level spell the names out again, so a new level has to be added there too.
constexpr std::pair<std::string_view, platform::LogLevel> kLogLevels[] = {
    {"debug", platform::LogLevel::Debug},
    {"info", platform::LogLevel::Info},
    {"warning", platform::LogLevel::Warning},
    {"error", platform::LogLevel::Error},
};

std::optional<platform::LogLevel> ParseLogLevel(std::string_view text) {
    for (const auto& [name, level] : kLogLevels) {
        if (name == text)
            return level;
    }
    return std::nullopt;
}

std::string CheckLogLevel(const std::string& text) {
    if (!ParseLogLevel(text))
        return "expected one of debug, info, warning, error, got '" + text + "'";
    return {};
}

std::string Environment(const char* name) {
    // getenv returns null for an unset variable, and a string must not be built from null. Callers
    // therefore see an unset variable and an empty one alike.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    CLI::App cli(
        "Paint Crew. With a display (DISPLAY or WAYLAND_DISPLAY) the game opens its window and runs "
        "until it is closed; F11 switches fullscreen. Without one, or with --headless, it runs without a "
        "window at a fixed 1/60 s a frame, so the same seed and input give the same run.",
        "paintcrew");
    cli.set_version_flag("--version", std::string("paintcrew ") + PAINTCREW_VERSION,
                         "Print the version and exit");

    Options options;
    // CLI11 keeps references to these and writes to them in cli.parse, so they must outlive that
    // call. Numbers stay text here so that ParseWhole alone decides what is valid, and an empty
    // string means the option was not given.
    std::string frames, seconds, wins, seed, screen, dataDir, contentDir, inputFile, logFile, logLevel;
    std::vector<std::string> settings, screenshots;

    cli.add_flag("--headless", options.headless,
                 "Run without a window (the default when there is no display)");
    auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames, then exit 0")
                             ->type_name("N")
                             ->check(CheckFrames);
    auto* secondsOption = cli.add_option("--seconds", seconds,
                                         "Stop after S seconds of game time (unscaled), then exit 0; without "
                                         "--frames or --seconds a headless run stops after 10 s and a window "
                                         "run when the window is closed")
                              ->type_name("S")
                              ->check(CheckSeconds);
    // Giving both is a usage error, so a limit in seconds is never silently dropped in favour of a
    // frame count.
    framesOption->excludes(secondsOption);
    // Not checked here, because the list of scenes is known only once the content is open;
    // GameSession::StartScene tests it.
    auto* sceneOption =
        cli.add_option("--scene", options.scene,
                       "Start at this scene (name or build index) instead of the boot scene 0")
            ->type_name("NAME|INDEX");
    cli.add_flag("--via-boot", options.viaBoot,
                 "With --scene: start through the boot scene as the game does, then go on to the scene, so "
                 "the level progression is there (a win counts up the level, Continue leads to the next job)")
        ->needs(sceneOption);
    cli.add_option("--wins", wins, "Stop at the end of the frame in which the Nth level is won, then exit 0")
        ->type_name("N")
        ->check(CheckWins);
    cli.add_option(
           "--data-dir", dataDir,
           "Folder of the store (save.db), the log and analytics (default: the store and analytics in "
           "$XDG_DATA_HOME/paintcrew, else $HOME/.local/share/paintcrew; the log in "
           "$XDG_STATE_HOME/paintcrew, else $HOME/.local/state/paintcrew)")
        ->type_name("DIR");
    cli.add_option("--content", contentDir,
                   std::string("Content folder (default: $PAINTCREW_CONTENT, else the installed game's "
                               "../share/paintcrew beside its bin folder, else ") +
                       PAINTCREW_CONTENT_DIR + ")")
        ->type_name("DIR");
    cli.add_option("--seed", seed, "Seed of the game's random generator")->type_name("N")->check(CheckSeed);
    cli.add_option("--input", inputFile, "Scripted input, a JSON file (see docs/scripted-input.md)")
        ->type_name("FILE");
    cli.add_flag("--autoplay", options.autoplay,
                 "A bot plays through the joystick, as a person would, until the run's end");
    // A vector option would otherwise take several following words at once. expected(1) ties one
    // value to each --set, and TakeAll keeps the values of all repeats in order.
    cli.add_option("--set", settings,
                   "Store a value before the run (repeatable): an integer, a float, or text in double quotes "
                   "(--set 'name=\"Bob\"')")
        ->type_name("KEY=VALUE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(CheckSetting);
    cli.add_flag("--dump-store", options.dumpStore,
                 "At the end, print the whole store as one JSON object, the last line on stdout (the console "
                 "then shows warnings and errors only)");
    cli.add_option(
           "--log-file", logFile,
           "Also write the log to this file (default: paintcrew.log in the log folder, see --data-dir)")
        ->type_name("FILE");
    cli.add_option("--log-level", logLevel,
                   "Write log lines of this level and above (default: info); debug adds the chatter of "
                   "every step, such as where each worker is heading")
        ->type_name("debug|info|warning|error")
        ->check(CheckLogLevel);
    cli.add_option("--screen", screen,
                   "Screen size in pixels (default: 540x960); in a window, its size in points (a high-DPI "
                   "screen gives more pixels)")
        ->type_name("WxH")
        ->check(CheckScreen);
    cli.add_option("--screenshot", screenshots,
                   "Write a PNG of frame N of a window run, counted from 0 (repeatable); a headless run "
                   "ignores it with a warning")
        ->type_name("N:FILE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(CheckScreenshot);
    cli.add_flag("--unpaced", options.unpaced,
                 "In a window without vsync, draw each frame as soon as the last one is shown instead of "
                 "pacing to 60 a second, so the median frame time is what a frame costs");

    try {
        // CLI11 throws for --help and --version as well as for mistakes; cli.exit prints the
        // fitting text and returns its code, of which only zero or not zero is kept.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here with 0; every usage error with 2.
        return ParsedCommandLine{std::nullopt, cli.exit(e) == 0 ? 0 : 2};
    }

    // The validators have checked these already.
    if (!frames.empty())
        ParseWhole(frames, options.frames.emplace());
    // emplace() creates the value and returns a reference for ParseWhole to fill. The result goes
    // unread because the check made the same call with the same type; if one type changes, the
    // other has to follow.
    if (!seconds.empty())
        ParseWhole(seconds, options.seconds.emplace());
    if (!seed.empty())
        ParseWhole(seed, options.seed.emplace());
    if (!wins.empty())
        ParseWhole(wins, options.stopAfterWins.emplace());
    // Without --screen the default size held by platform::Screen stays.
    if (!screen.empty())
        options.screen = *ParseScreen(screen);
    options.dataDir = dataDir;
    options.contentDir = contentDir;
    options.inputFile = inputFile;
    options.logFile = logFile;
    if (!logLevel.empty())
        options.logLevel = *ParseLogLevel(logLevel);
    // The dereference relies on CheckSetting having accepted each text, so no error string is
    // needed.
    for (const std::string& text : settings)
        options.settings.push_back(*ParseSetting(text, nullptr));
    for (const std::string& text : screenshots)
        options.screenshots.push_back(*ParseScreenshot(text));
    return ParsedCommandLine{std::move(options), 0};
}

// An absolute $VARIABLE (XDG says to ignore relative ones), else $HOME/`fallback`; empty if neither.
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
    // With XDG_DATA_HOME=/data the result is /data/paintcrew. With it unset or relative, and
    // HOME=/home/me, the fallback .local/share gives /home/me/.local/share/paintcrew.
    const std::filesystem::path xdg = Environment(variable);
    if (!xdg.empty() && xdg.is_absolute())
        return xdg / "paintcrew";
    const std::string home = Environment("HOME");
    if (!home.empty())
        return std::filesystem::path(home) / fallback / "paintcrew";
    return {};
}

// An installed game keeps its content in ../share/paintcrew beside its bin folder.
std::filesystem::path InstalledContent() {
    std::error_code ec;
    // On Linux this link names the running executable whatever the current folder is.
    // /usr/bin/paintcrew goes up two levels to /usr and then to /usr/share/paintcrew.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const std::filesystem::path content = executable.parent_path().parent_path() / "share" / "paintcrew";
    // The folder counts only if project.json is in it, so a build run from its own tree falls
    // through to the next choice. With the error code passed, a failed look-up gives false and
    // doesn't throw.
    return std::filesystem::exists(content / "project.json", ec) ? content : std::filesystem::path();
}

bool ResolveDefaults(Options& options, std::string* error) {
    // Read before dataDir is filled in below, since the choice of log folder depends on whether
    // the user named one.
    const bool ownDataDir = !options.dataDir.empty();
    if (!ownDataDir) {
        options.dataDir = XdgFolder("XDG_DATA_HOME", ".local/share");
        // The only failure of this function; the log file and the content folder get a value in
        // every case. It needs both an unusable XDG_DATA_HOME and an empty HOME.
        if (options.dataDir.empty()) {
            if (error)
                *error = "no data folder: neither XDG_DATA_HOME nor HOME is set; give one with --data-dir";
            return false;
        }
    }
    // A folder given with --data-dir keeps the whole run (save, log, analytics) together; an
    // ordinary run keeps saves as data and the log as state, as desktops expect.
    if (options.logFile.empty()) {
        // The state path stays empty for a folder given by the user, and also when only
        // XDG_DATA_HOME is usable; in both cases the log goes beside the save.
        const std::filesystem::path state =
            ownDataDir ? std::filesystem::path() : XdgFolder("XDG_STATE_HOME", ".local/state");
        options.logFile = (state.empty() ? options.dataDir : state) / "paintcrew.log";
    }
    if (options.contentDir.empty()) {
        // The variable wins over an installed game and isn't tested for project.json here, so a
        // wrong path shows up only when the content is opened.
        const std::string fromEnvironment = Environment("PAINTCREW_CONTENT");
        const std::filesystem::path installed = InstalledContent();
        options.contentDir = !fromEnvironment.empty() ? std::filesystem::path(fromEnvironment)
                             : !installed.empty()     ? installed
                                                      : std::filesystem::path(PAINTCREW_CONTENT_DIR);
    }
    return true;
}

}  // namespace app

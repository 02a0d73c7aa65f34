#pragma once
// The command line of the paintcrew executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/StoreSettings.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace app {

// --screenshot FRAME:FILE: a PNG of that frame of a window run (frames counted from 0).
struct ScreenshotOption {
    std::int64_t frame = 0;
    std::filesystem::path file;
};

struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::string scene;                 // a build index or a scene name; empty: the boot scene
    bool viaBoot = false;              // reach `scene` through the boot scene's own start
    std::optional<int> stopAfterWins;  // end the run once this many levels are won
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::optional<std::uint64_t> seed;
    std::filesystem::path inputFile;  // empty: no scripted input
    bool autoplay = false;
    std::vector<StoreSetting> settings;
    bool dumpStore = false;
    std::filesystem::path logFile;
    platform::LogLevel logLevel = platform::LogLevel::Info;
    platform::Screen screen;
    std::vector<ScreenshotOption> screenshots;
    bool unpaced = false;  // a window run draws its frames back to back instead of at 60 a second
};

// Either the options of a run, or the exit code of a run that ends here (--help, --version, or a
// bad option, which has been reported on stderr and exits 2).
struct ParsedCommandLine {
    std::optional<Options> options;
    int exitCode = 0;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// Fills in the defaults that come from the environment: the data folder ($XDG_DATA_HOME or
// $HOME/.local/share), the log file ($XDG_STATE_HOME or $HOME/.local/state; in the data folder
// when --data-dir names one), and the content folder ($PAINTCREW_CONTENT, else an installed
// game's share/paintcrew, else the one this build was made with). False with `error` when no data folder can be found.
bool ResolveDefaults(Options& options, std::string* error);

}  // namespace app

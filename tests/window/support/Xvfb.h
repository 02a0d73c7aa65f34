#pragma once
// Running things under a virtual X server (xvfb-run) with Mesa's software renderer, and the
// child processes the window tests start.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace window_test {

// True when xvfb-run is on the PATH.
bool XvfbRunAvailable();
// xvfb-run with a free server number and a screen big enough for a 540 x 960 window.
std::vector<std::string> XvfbRunPrefix();

struct ProcessResult {
    int exitCode = -1;  // 128 + signal for a killed one; -1 when it timed out
    std::string out;
    std::string err;
};

// Runs argv (argv[0] looked up on the PATH) with stdout and stderr kept in files in `dir`;
// `environment` overrides variables (an empty value unsets one). LP_NUM_THREADS is 4 and
// SDL_AUDIODRIVER dummy unless set.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                         const std::map<std::string, std::string>& environment = {},
                         std::chrono::seconds timeout = std::chrono::seconds(120));

}  // namespace window_test

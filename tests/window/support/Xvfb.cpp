/*
 * Looks for xvfb-run, supplies the words that go in front of a command to start it on a virtual
 * screen, and runs child processes with a time limit, collecting their exit code and output.
 */
#include "tests/window/support/Xvfb.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/ChildProcess.h"

namespace window_test {
bool XvfbRunAvailable() {
    const char* path = std::getenv("PATH");
    // An unset PATH reads as no folders, so the answer is false.
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((std::filesystem::path(folder) / "xvfb-run").c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::vector<std::string> XvfbRunPrefix() {
    return {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                         const std::map<std::string, std::string>& environment,
                         std::chrono::seconds timeout) {
    // The caller's value comes first, then an inherited one, and the default only fills the gap.
    std::map<std::string, std::string> overrides = environment;
    if (!overrides.contains("LP_NUM_THREADS") && !std::getenv("LP_NUM_THREADS"))
        overrides["LP_NUM_THREADS"] = "4";
    if (!overrides.contains("SDL_AUDIODRIVER") && !std::getenv("SDL_AUDIODRIVER"))
        overrides["SDL_AUDIODRIVER"] = "dummy";
    testing_support::ChildProcess child(argv, dir, overrides, {.searchPath = true, .ownProcessGroup = true});
    ProcessResult result;
    // On a timeout there is no code: exitCode stays -1, and the output is still collected.
    if (const auto code = child.Wait(timeout))
        result.exitCode = *code;
    result.out = child.Out();
    result.err = child.Err();
    return result;
}

}  // namespace window_test

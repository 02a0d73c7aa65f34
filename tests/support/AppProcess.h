#pragma once
// The paintcrew binary run as a user or a script runs it: its own process, stdout and stderr in
// files, and what the run printed.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

#include <nlohmann/json.hpp>

namespace testing_support {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;

    // The last line of stdout, where --dump-store puts the JSON.
    nlohmann::json Store() const;
    // "FirstJob (build index 2)" for each "scene loaded:" line, in order.
    std::vector<std::string> ScenesLoaded() const;
};

std::string ReadFile(const std::filesystem::path& file);

// The binary with stdout and stderr going to files in `dir`, and `environment` overriding the
// test's own variables (an empty value unsets one).
class Process {
public:
    Process(const std::vector<std::string>& args, const std::filesystem::path& dir,
            const std::map<std::string, std::string>& environment = {});

    void Signal(int signal) const;

    // Waits up to `timeout`; a process still running then is killed and reported as exit -1.
    RunResult Wait(std::chrono::seconds timeout = std::chrono::seconds(60));

private:
    std::filesystem::path out_, err_;
    pid_t pid_ = -1;
};

}  // namespace testing_support

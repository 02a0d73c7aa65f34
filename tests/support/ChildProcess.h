#pragma once
// A child process as the tests start one: its arguments, its environment, its output in files in a
// folder, a bounded wait. The game's own runner and the window tests' runner both sit on it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ChildOptions {
    bool searchPath = false;       // argv[0] looked up on the PATH
    bool ownProcessGroup = false;  // so a kill also ends what the child started (xvfb-run's server)
};

class ChildProcess {
public:
    // stdout and stderr go to `dir`/stdout.txt and stderr.txt; `environment` overrides the test's
    // own variables (an empty value unsets one).
    ChildProcess(std::vector<std::string> argv, const std::filesystem::path& dir,
                 const std::map<std::string, std::string>& environment = {}, ChildOptions options = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int signal) const;
    // The exit code (128 + signal for a killed child), or nothing when it was still running at the
    // timeout: then it is killed and reaped.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

    std::string Out() const;
    std::string Err() const;

private:
    std::filesystem::path out_, err_;
    ChildOptions options_;
    pid_t pid_ = -1;
};

std::string ReadFile(const std::filesystem::path& file);

}  // namespace testing_support

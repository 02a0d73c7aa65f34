#pragma once
// The paintcrew binary run as a child process, as a user or a script runs it: its arguments, its
// environment, its output in files, a bounded wait. Tests define PAINTCREW_BINARY.

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/ChildProcess.h"

namespace testing_support {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;

    // The last line of stdout, where --dump-store puts the JSON.
    nlohmann::json Store() const {
        std::string text = out;
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return nlohmann::json::parse(text.substr(text.rfind('\n') + 1), nullptr, false);
    }
    // "FirstJob (build index 2)" for each "scene loaded:" line, in order.
    std::vector<std::string> ScenesLoaded() const {
        std::vector<std::string> scenes;
        std::istringstream lines(out);
        const std::string marker = "  scene loaded: ";
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(marker))
                scenes.push_back(line.substr(marker.size()));
        }
        return scenes;
    }
};

// The binary with stdout and stderr going to files in `dir`, and `environment` overriding the
// test's own variables (an empty value unsets one).
class Process {
public:
    Process(const std::vector<std::string>& args, const fs::path& dir,
            const std::map<std::string, std::string>& environment = {})
        : child_(WithBinary(args), dir, environment) {}

    void Signal(int signal) const { child_.Signal(signal); }

    // Waits up to `timeout`; a process still running then is killed and reported as exit -1.
    RunResult Wait(std::chrono::seconds timeout = std::chrono::seconds(60)) {
        RunResult result;
        if (const auto code = child_.Wait(timeout))
            result.exitCode = *code;
        else
            ADD_FAILURE() << "paintcrew did not end in time";
        result.out = child_.Out();
        result.err = child_.Err();
        return result;
    }

private:
    static std::vector<std::string> WithBinary(const std::vector<std::string>& args) {
        std::vector<std::string> argv{PAINTCREW_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }

    ChildProcess child_;
};

}  // namespace testing_support

#pragma once
// The paintcrew binary run as a child process, as a user or a script runs it: its arguments, its
// environment, its output in files, a bounded wait. Tests define PAINTCREW_BINARY.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
        : out_(dir / "stdout.txt"), err_(dir / "stderr.txt") {
        std::vector<std::string> argv{PAINTCREW_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env;
        for (char** at = environ; *at; ++at) {
            const std::string entry = *at;
            if (!environment.contains(entry.substr(0, entry.find('='))))
                env.push_back(entry);
        }
        for (const auto& [name, value] : environment) {
            if (!value.empty())
                env.push_back(name + "=" + value);
        }
        std::vector<char*> argvPointers, envPointers;
        for (std::string& arg : argv)
            argvPointers.push_back(arg.data());
        for (std::string& entry : env)
            envPointers.push_back(entry.data());
        argvPointers.push_back(nullptr);
        envPointers.push_back(nullptr);

        pid_ = ::fork();
        if (pid_ == 0) {
            const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
                ::_exit(127);
            ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
            ::_exit(127);
        }
    }

    void Signal(int signal) const { ::kill(pid_, signal); }

    // Waits up to `timeout`; a process still running then is killed and reported as exit -1.
    RunResult Wait(std::chrono::seconds timeout = std::chrono::seconds(60)) {
        RunResult result;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                ADD_FAILURE() << "paintcrew did not end in time";
                status = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (status != -1)
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadFile(out_);
        result.err = ReadFile(err_);
        return result;
    }

private:
    fs::path out_, err_;
    pid_t pid_ = -1;
};

}  // namespace testing_support

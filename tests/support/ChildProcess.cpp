/*
 * Starts a program with fork and exec, its output redirected to two files, then signals it, waits
 * for it with a deadline and reads the files back. The process id links these steps: Signal
 * belongs before Wait, which reaps the child, and Out and Err after it, when the child has
 * finished writing.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::filesystem::path& dir,
                           const std::map<std::string, std::string>& environment, ChildOptions options)
    : out_(dir / "stdout.txt"), err_(dir / "stderr.txt"), options_(options) {
    std::vector<std::string> env;
    for (char** at = environ; *at; ++at) {
        const std::string entry = *at;
        // Overridden names are left out here and added below only with a value, so none appears
        // twice: HOME mapped to "" is simply gone.
        if (!environment.contains(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto& [name, value] : environment) {
        if (!value.empty())
            env.push_back(name + "=" + value);
    }
    // These point into argv and env, so neither may change from here until exec.
    std::vector<char*> argvPointers, envPointers;
    for (std::string& arg : argv)
        argvPointers.push_back(arg.data());
    for (std::string& entry : env)
        envPointers.push_back(entry.data());
    argvPointers.push_back(nullptr);
    envPointers.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ == 0) {
        // Makes the child's pid its group id too, which the negative pid in Signal relies on.
        if (options_.ownProcessGroup)
            ::setpgid(0, 0);
        const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        if (options_.searchPath)
            ::execvpe(argvPointers[0], argvPointers.data(), envPointers.data());
        else
            ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
}

void ChildProcess::Signal(int signal) const {
    ::kill(options_.ownProcessGroup ? -pid_ : pid_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            Signal(SIGKILL);
            ::waitpid(pid_, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Exit code 3 stays 3, while a child ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ChildProcess::Out() const {
    return ReadFile(out_);
}
std::string ChildProcess::Err() const {
    return ReadFile(err_);
}

}  // namespace testing_support

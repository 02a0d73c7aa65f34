#include "tests/window/support/Xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace window_test {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool XvfbRunAvailable() {
    const char* path = std::getenv("PATH");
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
    const std::filesystem::path outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
    std::map<std::string, std::string> overrides = environment;
    if (!overrides.contains("LP_NUM_THREADS") && !std::getenv("LP_NUM_THREADS"))
        overrides["LP_NUM_THREADS"] = "4";
    if (!overrides.contains("SDL_AUDIODRIVER") && !std::getenv("SDL_AUDIODRIVER"))
        overrides["SDL_AUDIODRIVER"] = "dummy";
    std::vector<std::string> env;
    for (char** at = environ; *at; ++at) {
        const std::string entry = *at;
        if (!overrides.contains(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto& [name, value] : overrides) {
        if (!value.empty())
            env.push_back(name + "=" + value);
    }
    std::vector<std::string> args = argv;
    std::vector<char*> argvPointers, envPointers;
    for (std::string& arg : args)
        argvPointers.push_back(arg.data());
    for (std::string& entry : env)
        envPointers.push_back(entry.data());
    argvPointers.push_back(nullptr);
    envPointers.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Its own process group, so a timeout also ends the X server xvfb-run started.
        ::setpgid(0, 0);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execvpe(argvPointers[0], argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
    ProcessResult result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    bool timedOut = false;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!timedOut)
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

}  // namespace window_test

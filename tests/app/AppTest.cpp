// The paintcrew binary, run as a user or a script runs it: options, the store across runs, the
// boot route, the summary, and how it fails.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/TestEngine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string ReadFile(const fs::path& file) {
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

// Waits (30 s at most) until a run's log shows its first scene.
void WaitUntilPastStartUp(const fs::path& log) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile(log).find("[scene] loaded") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A run on the game's content with its own data folder.
class App : public ::testing::Test {
protected:
    std::vector<std::string> With(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--content", testing_support::GameContent().string(), "--data-dir",
                                   data_.path().string(), "--headless"});
        return args;
    }
    RunResult Run(const std::vector<std::string>& args) { return Process(With(args), output_.path()).Wait(); }

    TempDir data_;
    TempDir output_;
};

TEST_F(App, DumpsTheStoreAsOneJsonObject) {
    const RunResult run = Run({"--frames", "3", "--dump-store"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.Store().is_object()) << run.out;
    EXPECT_NE(run.out.find("  frames: 3\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  game seconds: 0.050"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(data_.path() / "save.db"));
    EXPECT_TRUE(fs::exists(data_.path() / "paintcrew.log"));
}

TEST_F(App, SetValuesAreStoredAndSurviveARestart) {
    const RunResult first = Run(
        {"--set", "level=4", "--set", R"(who="Ann")", "--set", "speed=1.5", "--dump-store", "--frames", "1"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const nlohmann::json store = first.Store();
    ASSERT_TRUE(store.is_object()) << first.out;
    EXPECT_TRUE(store["level"].is_number_integer());
    EXPECT_EQ(store["level"], 4);
    EXPECT_EQ(store["who"], "Ann");
    EXPECT_EQ(store["speed"], 1.5);

    const RunResult second = Run({"--dump-store", "--frames", "1"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.Store()["level"], 4) << second.out;
    EXPECT_EQ(second.Store()["who"], "Ann") << second.out;
}

TEST_F(App, BootSendsANewPlayerToTheFirstJobAndOthersToTheBase) {
    struct Case {
        std::vector<std::string> args;
        std::string destination;
    };
    const std::vector<Case> cases = {
        {{}, "FirstJob (build index 2)"},
        {{"--set", "pastZero=1"}, "Base (build index 1)"},
    };
    for (const Case& c : cases) {
        TempDir fresh;
        std::vector<std::string> args = {"--content",  testing_support::GameContent().string(),
                                         "--data-dir", fresh.path().string(),
                                         "--seconds",  "3",
                                         "--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = Process(args, output_.path()).Wait();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> scenes = run.ScenesLoaded();
        ASSERT_GE(scenes.size(), 2u) << run.out;
        EXPECT_EQ(scenes[0], "Boot (build index 0)");
        EXPECT_EQ(scenes[1], c.destination) << run.out;
        EXPECT_NE(run.out.find("  active scene: " + c.destination), std::string::npos) << run.out;
    }
}

TEST_F(App, StartsAtTheSceneAskedFor) {
    for (const std::string scene : {"Base", "1"}) {
        const RunResult run = Run({"--scene", scene, "--frames", "1"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_FALSE(run.ScenesLoaded().empty()) << run.out;
        EXPECT_EQ(run.ScenesLoaded()[0], "Base (build index 1)");
    }
}

TEST_F(App, BadOptionsAndFilesStopTheRunWithAMessage) {
    const fs::path badInput = output_.path() / "bad-input.json";
    std::ofstream(badInput)
        << R"([{"frame": 0, "joystick": [0, 1]}, {"frame": 1, "touch": {"phase": "tap"}}])";
    const fs::path notJson = output_.path() / "not-json.json";
    std::ofstream(notJson) << "[{";

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases = {
        {{"--frames", "x"}, 2, {"--frames", "'x'"}},
        {{"--frames", "-1"}, 2, {"--frames"}},
        {{"--frames", "1", "--seconds", "1"}, 2, {"--frames", "--seconds"}},
        {{"--seconds", "0"}, 2, {"--seconds"}},
        {{"--set", "nokey"}, 2, {"KEY=VALUE", "nokey"}},
        {{"--set", "=4"}, 2, {"no key"}},
        {{"--set", "name=Bob"}, 2, {"name", "quote text"}},
        {{"--screen", "540"}, 2, {"--screen"}},
        {{"--seed", "-3"}, 2, {"--seed"}},
        {{"--no-such-option"}, 2, {"--no-such-option"}},
        {{"--input", "/nonexistent"}, 1, {"paintcrew: ", "/nonexistent"}},
        {{"--input", badInput.string()}, 1, {"paintcrew: ", "bad-input.json", "event 1", "touch.phase"}},
        {{"--input", notJson.string()}, 1, {"paintcrew: ", "not-json.json", "not valid JSON"}},
        {{"--scene", "NoSuchScene"}, 1, {"paintcrew: ", "NoSuchScene"}},
        {{"--scene", "99"}, 1, {"paintcrew: ", "99"}},
    };
    for (const Case& c : cases) {
        const RunResult run = Run(c.args);
        const std::string label = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(run.exitCode, c.exitCode) << label << "\n" << run.err;
        for (const std::string& mention : c.mentions)
            EXPECT_NE(run.err.find(mention), std::string::npos) << label << ": " << run.err;
        EXPECT_EQ(run.out.find("run summary"), std::string::npos) << label << ": the run should not start";
    }
}

TEST_F(App, BadContentIsAStartUpFailure) {
    const RunResult run =
        Process({"--content", output_.path().string(), "--data-dir", data_.path().string()}, output_.path())
            .Wait();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.starts_with("paintcrew: ")) << run.err;
}

TEST_F(App, ASceneThatFailsToLoadMidRunKeepsTheGameRunningButFailsTheRun) {
    // A copy of the game's content whose first job has a field of the wrong type.
    const fs::path content = output_.path() / "content";
    fs::copy(testing_support::GameContent(), content, fs::copy_options::recursive);
    const fs::path firstJob = content / "scenes" / "FirstJob.json";
    std::string text = ReadFile(firstJob);
    const std::string field = "\"debugMode\": false";
    ASSERT_NE(text.find(field), std::string::npos);
    text.replace(text.find(field), field.size(), "\"debugMode\": \"no\"");
    std::ofstream(firstJob, std::ios::trunc) << text;

    const RunResult run = Process({"--content", content.string(), "--data-dir", data_.path().string(),
                                   "--headless", "--frames", "5"},
                                  output_.path())
                              .Wait();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("  scene not loaded (bad content): FirstJob (build index 2)\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  active scene: Boot (build index 0)\n"), std::string::npos) << run.out;
    EXPECT_NE(
        run.err.find("scenes/FirstJob.json: GameManager: GameManager.debugMode: expected true or false"),
        std::string::npos)
        << run.err;
}

TEST_F(App, PlaysScriptedInputFrameByFrame) {
    const fs::path input = output_.path() / "walk.json";
    std::ofstream(input) << R"([{"frame": 0, "joystick": [0, 1]},
                                {"frame": 1, "touch": {"id": 0, "phase": "down", "x": 270, "y": 480}},
                                {"frame": 2, "key": "Space", "down": true}])";
    // Frames 0 and 1 run; the event of frame 2 is still waiting.
    const RunResult run = Run({"--input", input.string(), "--frames", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("  input events applied: 2 of 3\n"), std::string::npos) << run.out;
}

// The whole first job through the joystick and taps alone: start, paint every wall, get paid by
// the owner, win, and continue to the next job. 80 s of game time is about twice what it takes.
TEST_F(App, AutoplayWinsTheFirstJobFromAFreshStart) {
    const RunResult run = Run({"--autoplay", "--frames", "4800", "--seed", "7", "--dump-store"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("  levels won: 1, failed: 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("walls painted 8 of 8"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("reward handed over at"), std::string::npos) << run.out;
    EXPECT_EQ(run.ScenesLoaded(),
              (std::vector<std::string>{"Boot (build index 0)", "FirstJob (build index 2)",
                                        "Job1 (build index 3)"}));
    const nlohmann::json store = run.Store();
    EXPECT_EQ(store.value("pastZero", -1), 1) << store;
    EXPECT_EQ(store.value("level", -1), 2) << store;
}

TEST_F(App, SigtermStopsAfterTheCurrentFrameAndExitsZero) {
    Process process(With({"--frames", "1000000000"}), output_.path());
    // Wait until the run is past start-up: the log shows the first scene.
    const fs::path log = data_.path() / "paintcrew.log";
    WaitUntilPastStartUp(log);
    process.Signal(SIGTERM);
    const RunResult run = process.Wait();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("  stopped by: SIGTERM\n"), std::string::npos) << run.out;
    EXPECT_NE(ReadFile(log).find("[app] stopped by SIGTERM"), std::string::npos);
}

TEST_F(App, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesTheStoreAlone) {
    Process first(With({"--frames", "1000000000"}), output_.path());
    const fs::path log = data_.path() / "paintcrew.log";
    WaitUntilPastStartUp(log);
    const std::string logBefore = ReadFile(log);

    TempDir secondOutput;
    const RunResult second = Process(With({"--set", "level=9", "--frames", "1"}), secondOutput.path()).Wait();
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(
        second.err.find("another copy of the game is running on the data folder " + data_.path().string()),
        std::string::npos)
        << second.err;
    EXPECT_EQ(second.out.find("run summary"), std::string::npos);
    EXPECT_EQ(ReadFile(log).find("level=9"), std::string::npos);

    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait().exitCode, 0);
    const RunResult after = Run({"--frames", "1", "--dump-store"});
    ASSERT_EQ(after.exitCode, 0) << after.err;
    EXPECT_NE(after.Store().value("level", -1), 9) << "the second copy wrote to the store";
}

TEST(AppDefaults, WithoutOptionsARunIsHeadlessForTenSecondsInXdgDataHome) {
    TempDir xdg, output;
    // No display in the environment: no window.
    const RunResult run =
        Process({"--content", testing_support::GameContent().string()}, output.path(),
                {{"XDG_DATA_HOME", xdg.path().string()}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}})
            .Wait();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("  frames: 600\n"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(xdg.path() / "paintcrew" / "save.db"));
    const std::string log = ReadFile(xdg.path() / "paintcrew" / "paintcrew.log");
    EXPECT_NE(log.find("[app] no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("stopping after 10 s"), std::string::npos) << log;
}

TEST(AppDefaults, PrintsItsVersion) {
    TempDir output;
    const RunResult run = Process({"--version"}, output.path()).Wait();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("paintcrew ") + PAINTCREW_VERSION + "\n");
}

}  // namespace

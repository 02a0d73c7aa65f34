// The painting jobs played end to end through the paintcrew executable, headless, by the
// autoplay bot through the joystick and taps alone, on one data folder as a player's device
// keeps it.

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/PaintcrewProcess.h"
#include "tests/support/TestEngine.h"

namespace {

using testing_support::Process;
using testing_support::RunResult;
using testing_support::TempDir;

struct Win {
    std::string scene;
    double seconds = 0.0;  // from the scene's load to the win
};

// The summary's "  level won: Job1 (build index 3) after 26.4 s in the scene" lines.
std::vector<Win> Wins(const RunResult& run) {
    std::vector<Win> wins;
    static const std::regex line(R"(  level won: (\S+) \(build index \d+\) after ([0-9.]+) s in the scene)");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), line); it != std::sregex_iterator();
         ++it)
        wins.push_back({(*it)[1].str(), std::stod((*it)[2].str())});
    return wins;
}

// The bot's "walls painted N of M": every wall it saw got painted.
void ExpectEveryWallPainted(const RunResult& run) {
    std::smatch match;
    static const std::regex painted(R"(walls painted (\d+) of (\d+))");
    ASSERT_TRUE(std::regex_search(run.out, match, painted)) << run.out;
    EXPECT_EQ(match[1].str(), match[2].str()) << run.out;
    EXPECT_NE(match[2].str(), "0") << run.out;
}

class JobsEndToEnd : public ::testing::Test {
protected:
    // A bot's run on the game's content and this test's data folder; it stops at the wins asked
    // for, or after 300 s of game time (several times what a job takes).
    RunResult Play(std::vector<std::string> args) {
        args.insert(args.begin(), {"--content", testing_support::GameContent().string(), "--data-dir",
                                   data_.path().string(), "--headless", "--autoplay", "--seed", "7",
                                   "--seconds", "300", "--dump-store"});
        return Process(args, output_.path()).Wait(std::chrono::seconds(120));
    }

    TempDir data_;
    TempDir output_;
};

TEST_F(JobsEndToEnd, TheBotWinsTheFirstJobAndThenEveryPaintingJobInTurn) {
    // A first launch: the first job.
    const RunResult first = Play({"--wins", "1"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.ScenesLoaded(),
              (std::vector<std::string>{"Boot (build index 0)", "FirstJob (build index 2)"}));
    EXPECT_NE(first.out.find("  stopped by: levels won\n"), std::string::npos) << first.out;
    const std::vector<Win> wins = Wins(first);
    ASSERT_EQ(wins.size(), 1u) << first.out;
    EXPECT_EQ(wins[0].scene, "FirstJob");
    ExpectEveryWallPainted(first);
    EXPECT_EQ(first.Store().value("level", -1), 2) << first.out;
    std::printf("[ jobs     ] FirstJob won after %.1f s\n", wins[0].seconds);

    // Which job comes next follows the crew's experience (the upgrades and hires bought at the
    // base), so each job is reached as a launch goes, boot then base, and played from there; the
    // level progression counts every win on the same store.
    for (int job = 1; job <= 5; ++job) {
        const std::string name = "Job" + std::to_string(job);
        SCOPED_TRACE(name);
        const RunResult run = Play({"--scene", name, "--via-boot", "--wins", "1"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.ScenesLoaded(),
                  (std::vector<std::string>{"Boot (build index 0)", "Base (build index 1)",
                                            name + " (build index " + std::to_string(job + 2) + ")"}));
        const std::vector<Win> jobWins = Wins(run);
        ASSERT_EQ(jobWins.size(), 1u) << run.out;
        EXPECT_EQ(jobWins[0].scene, name);
        ExpectEveryWallPainted(run);
        EXPECT_EQ(run.Store().value("level", -1), job + 2) << run.out;
        std::printf("[ jobs     ] %s won after %.1f s\n", name.c_str(), jobWins[0].seconds);
    }
}

}  // namespace

// The runner demo level, run by the game's own executable: a scripted drag that steers around
// the gap reaches the finish line and wins; running straight falls into the gap and fails.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/PaintcrewProcess.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

testing_support::RunResult RunRunner(const testing_support::TempDir& dir, const std::string& input) {
    return testing_support::Process(
               {"--headless", "--content", testing_support::GameContent().string(), "--data-dir",
                dir.path().string(), "--scene", "Runner", "--frames", "700", "--input", input, "--seed", "3"},
               dir.path())
        .Wait();
}

TEST(RunnerLevel, SteeringAroundTheGapReachesTheFinishAndWins) {
    testing_support::TempDir dir;
    const fs::path input = fs::path(PAINTCREW_SOURCE_DIR) / "docs/runs/runner-around-the-gap.json";
    const testing_support::RunResult run = RunRunner(dir, input.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("levels won: 1, failed: 0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("active scene: Runner"), std::string::npos) << run.out;
    // The win's slow motion (a quarter speed for 1.2 s of real time) leaves game time behind
    // real time by about 0.9 s, and no more: it ended.
    const std::string label = "game seconds: ";
    const std::size_t at = run.out.find(label);
    ASSERT_NE(at, std::string::npos) << run.out;
    const double real = std::stod(run.out.substr(at + label.size()));
    const double scaled = std::stod(run.out.substr(run.out.find("(scaled ", at) + 8));
    EXPECT_GT(real - scaled, 0.6);
    EXPECT_LT(real - scaled, 1.2);
}

TEST(RunnerLevel, RunningStraightFallsIntoTheGapAndFails) {
    testing_support::TempDir dir;
    const fs::path input = dir.path() / "straight.json";
    {
        std::ofstream file(input);
        file << R"([{"frame": 20, "touch": {"id": 0, "phase": "down", "x": 270, "y": 300}},
                    {"frame": 22, "touch": {"id": 0, "phase": "up", "x": 270, "y": 300}}])";
    }
    const testing_support::RunResult run = RunRunner(dir, input.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("levels won: 0, failed: 1"), std::string::npos) << run.out;
}

}  // namespace

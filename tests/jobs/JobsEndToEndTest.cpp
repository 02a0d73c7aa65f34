// The painting jobs played end to end through the paintcrew executable, headless, by the
// autoplay bot through the joystick and taps alone, on one data folder as a player's device
// keeps it.

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>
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

// The bot's "N refill(s)": the times it went for paint with a dry tank, the first fill included.
int Refills(const RunResult& run) {
    std::smatch match;
    static const std::regex refills(R"(autoplay: .*, (\d+) refill\(s\))");
    return std::regex_search(run.out, match, refills) ? std::stoi(match[1].str()) : 0;
}

// The lines of `log` that contain `text`.
int LinesWith(const std::string& log, const std::string& text) {
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

// The distinct places a worker headed for, from its "[workers] Worker1 heading for (x, y, z)" lines.
std::set<std::string> Headings(const std::string& log, const std::string& worker) {
    std::set<std::string> targets;
    const std::regex line("\\[workers\\] " + worker + R"( heading for (\([^)]*\)))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        targets.insert((*it)[1].str());
    return targets;
}

class JobsEndToEnd : public ::testing::Test {
protected:
    // A bot's run on the game's content and this test's data folder; it stops at the wins asked
    // for, or after 300 s of game time (several times what a job takes).
    // The run's log goes to `log_`, one file per run.
    RunResult Play(std::vector<std::string> args, const TempDir& data, const std::string& seed = "7") {
        args.insert(args.begin(), {"--content", testing_support::GameContent().string(), "--data-dir",
                                   data.path().string(), "--log-file", LogFile().string(), "--headless",
                                   "--autoplay", "--seed", seed, "--seconds", "300", "--dump-store"});
        std::filesystem::remove(LogFile());
        RunResult run = Process(args, output_.path()).Wait(std::chrono::seconds(120));
        log_ = testing_support::ReadFile(LogFile());
        return run;
    }
    RunResult Play(std::vector<std::string> args) { return Play(std::move(args), data_); }
    std::filesystem::path LogFile() const { return output_.path() / "run.log"; }

    // The bot went for paint several times, as the log tells it too: no job's house fits in the
    // painter's tank at level 0.
    void ExpectRefills(const RunResult& run, int atLeast) {
        EXPECT_GE(Refills(run), atLeast) << run.out;
        EXPECT_EQ(LinesWith(log_, "[autoplay] tank dry: going for paint"), Refills(run)) << log_;
    }

    TempDir data_;
    TempDir output_;
    std::string log_;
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
    ExpectRefills(first, 3);
    EXPECT_EQ(first.Store().value("level", -1), 2) << first.out;
    std::printf("[ jobs     ] FirstJob won after %.1f s, %d refill(s)\n", wins[0].seconds, Refills(first));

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
        ExpectRefills(run, 3);
        EXPECT_EQ(run.Store().value("level", -1), job + 2) << run.out;
        std::printf("[ jobs     ] %s won after %.1f s, %d refill(s)\n", name.c_str(), jobWins[0].seconds,
                    Refills(run));
    }
}

// Hired workers fetch paint and paint walls by themselves: the same job, from the same start, is
// won sooner with the crew than by the painter alone (in game time, the scene's own clock).
TEST_F(JobsEndToEnd, TheHiredCrewWinsAJobSoonerThanThePainterAlone) {
    // Job4 is the busiest job, with two pipes and an upper storey; Job3 has one pipe far from its
    // start. Two seeds: where the workers go differs with the random walls they pick.
    for (const auto& [job, seed] :
         std::vector<std::pair<std::string, std::string>>{{"Job3", "7"}, {"Job4", "7"}, {"Job4", "1"}}) {
        SCOPED_TRACE(job + " seed " + seed);
        const TempDir aloneData;
        const RunResult alone = Play({"--scene", job, "--wins", "1"}, aloneData, seed);
        ASSERT_EQ(alone.exitCode, 0) << alone.err;
        EXPECT_EQ(LinesWith(log_, "Find near wall"), 0) << "no worker is hired yet";
        const TempDir crewData;
        const RunResult crew =
            Play({"--scene", job, "--wins", "1", "--log-level", "debug", "--set", "Worker1_level=0", "--set",
                  "Worker2_level=0", "--set", "Worker3_level=0"},
                 crewData, seed);
        ASSERT_EQ(crew.exitCode, 0) << crew.err;
        // Each worker walked to paint and back, re-planning as it went.
        for (const std::string worker : {"Worker1", "Worker2", "Worker3"})
            EXPECT_GE(Headings(log_, worker).size(), 5u) << worker;
        EXPECT_GT(LinesWith(log_, "Find near wall"), 0) << "the workers went painting";

        const std::vector<Win> aloneWins = Wins(alone), crewWins = Wins(crew);
        ASSERT_EQ(aloneWins.size(), 1u) << alone.out;
        ASSERT_EQ(crewWins.size(), 1u) << crew.out;
        ExpectEveryWallPainted(crew);
        // Measurably sooner: by at least 15 %.
        EXPECT_LT(crewWins[0].seconds, aloneWins[0].seconds * 0.85)
            << "alone " << aloneWins[0].seconds << " s, with the crew " << crewWins[0].seconds << " s";
        std::printf("[ jobs     ] %s (seed %s) won after %.1f s alone, %.1f s with three workers\n",
                    job.c_str(), seed.c_str(), aloneWins[0].seconds, crewWins[0].seconds);
    }
}

}  // namespace

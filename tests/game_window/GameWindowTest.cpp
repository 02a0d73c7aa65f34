// The first job in the game's real window, played by the autoplay bot through taps and the
// joystick: what the player sees before the start, while the walls are painted and when the
// level is won. A played window run steps fixed frames, so a headless run of the same seed tells
// when things happen, and the window run must agree with it.

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/PngFile.h"
#include "tests/support/TestEngine.h"
#include "tests/window/support/Pixels.h"
#include "tests/window/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using window_test::IsWhite;
using window_test::ProcessResult;
using window_test::ReadShot;
using window_test::Share;

const fs::path kArtefacts = GAME_WINDOW_ARTEFACTS;
constexpr double kFramesPerSecond = 60.0;

// The level's paint (red, forced below) against the green ground and the beige house.
bool IsPaint(int r, int g, int b) {
    return r > 170 && g < 110 && b < 110;
}
bool IsDark(int r, int g, int b) {
    return r + g + b < 3 * 130;
}
// The continue button's green, brighter and purer than the grass.
bool IsButtonGreen(int r, int g, int b) {
    return g > 170 && r < 120 && b < 150;
}

// "  autoplay: ..., reward handed over at 43.9 s" -> 43.9.
std::optional<double> RewardSeconds(const std::string& out) {
    return window_test::NumberAfter(out, "reward handed over at ");
}

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window_test::XvfbRunAvailable())
            GTEST_SKIP() << "xvfb-run is not installed: the window runs need a virtual X server";
        fs::create_directories(kArtefacts);
    }

    // The game's own content from a fresh start; "LevelColor" 1 makes this level's paint red.
    std::vector<std::string> GameArgs(const TempDir& data, std::vector<std::string> more) const {
        std::vector<std::string> args{PAINTCREW_BINARY,
                                      "--content",
                                      testing_support::GameContent().string(),
                                      "--data-dir",
                                      data.path().string(),
                                      "--autoplay",
                                      "--seed",
                                      "7",
                                      "--set",
                                      "LevelColor=1"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    TempDir output_;
};

TEST_F(GameWindow, AutoplayStartsPaintsAndWinsTheFirstJobOnScreen) {
    TempDir headlessData;
    const ProcessResult headless =
        window_test::RunProcess(GameArgs(headlessData, {"--headless", "--frames", "4800"}), output_.path());
    ASSERT_EQ(headless.exitCode, 0) << headless.out << headless.err;
    const std::optional<double> reward = RewardSeconds(headless.out);
    ASSERT_TRUE(reward.has_value()) << headless.out;

    // The owner's hand-over is followed 1.5 s later by the win; the bot reads the panel a moment.
    const auto frameAt = [](double seconds) {
        return std::to_string(static_cast<int>(seconds * kFramesPerSecond));
    };
    const fs::path start = kArtefacts / "first_job_start.png";
    const fs::path painting = kArtefacts / "first_job_painting.png";
    const fs::path won = kArtefacts / "first_job_won.png";
    for (const fs::path& shot : {start, painting, won})
        fs::remove(shot);
    TempDir windowData;
    std::vector<std::string> argv = window_test::XvfbRunPrefix();
    const std::vector<std::string> game =
        GameArgs(windowData, {"--frames", frameAt(*reward + 2.4), "--screenshot", "20:" + start.string(),
                              "--screenshot", frameAt(*reward * 0.5) + ":" + painting.string(),
                              "--screenshot", frameAt(*reward + 2.1) + ":" + won.string()});
    argv.insert(argv.end(), game.begin(), game.end());
    const ProcessResult run = window_test::RunProcess(argv, output_.path(), {}, std::chrono::seconds(540));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("  levels won: 1, failed: 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("walls painted 8 of 8"), std::string::npos) << run.out;
    EXPECT_EQ(RewardSeconds(run.out), reward) << "the window run must repeat the headless one\n" << run.out;

    // Before the start: the "tap to start" pill near the bottom, and no paint on the walls yet
    // (the level's colour shows only in the buckets and the walls' markers).
    const platform::gfx::Image before = ReadShot(start);
    EXPECT_GT(Share(before, 0.2, 0.76, 0.8, 0.82, IsDark), 0.5);
    EXPECT_GT(Share(before, 0.2, 0.76, 0.8, 0.82, IsWhite), 0.03);
    const double unpainted = Share(before, 0.0, 0.0, 1.0, 1.0, IsPaint);
    EXPECT_LT(unpainted, 0.015);

    // Halfway: the pill is gone and painted wall shows in the level's colour.
    const platform::gfx::Image halfway = ReadShot(painting);
    EXPECT_LT(Share(halfway, 0.2, 0.76, 0.8, 0.82, IsDark), 0.2);
    EXPECT_GT(Share(halfway, 0.0, 0.0, 1.0, 1.0, IsPaint), unpainted + 0.01);

    // Won: the white card with its green continue button in the middle of the screen.
    const platform::gfx::Image end = ReadShot(won);
    EXPECT_GT(Share(end, 0.15, 0.25, 0.85, 0.75, IsWhite), 0.3);
    EXPECT_GT(Share(end, 0.25, 0.55, 0.75, 0.61, IsButtonGreen), 0.6);
}

}  // namespace

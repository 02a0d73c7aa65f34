// The base in the game's real window, played by the autoplay bot: it walks into the skills
// station, whose offer panel opens over the yard, and then boards the crew's truck, which
// drives off along its road. A headless run of the same seed tells when each happens.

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
using window_test::NumberAfter;
using window_test::ProcessResult;
using window_test::ReadShot;
using window_test::Share;

const fs::path kArtefacts = GAME_WINDOW_ARTEFACTS;
constexpr double kFramesPerSecond = 60.0;

// The truck's blue load box.
bool IsTruckBlue(int r, int g, int b) {
    return b > 170 && r < 90 && g > 100 && g < 155;
}

// A returning player with every zone bought and the money for the next skill level.
std::vector<std::string> BaseArgs(const TempDir& data, std::vector<std::string> more) {
    std::vector<std::string> args{PAINTCREW_BINARY,
                                  "--content",
                                  testing_support::GameContent().string(),
                                  "--data-dir",
                                  data.path().string(),
                                  "--autoplay",
                                  "--seed",
                                  "5",
                                  "--set",
                                  "pastZero=1",
                                  "--set",
                                  R"(PLAYER_balance="100")",
                                  "--set",
                                  R"(PLAYER_earned="100")"};
    for (const char* zone : {"Worker1Zone", "Worker2Zone", "Worker3Zone", "Pipe2Zone", "Pipe3Zone",
                             "BaseZone", "PlayerStationZone"}) {
        args.insert(args.end(), {"--set", std::string(zone) + "_state=1", "--set",
                                 std::string(zone) + "_remainingPrice=0"});
    }
    for (const char* worker : {"Worker1_level=2", "Worker2_level=2", "Worker3_level=2"})
        args.insert(args.end(), {"--set", worker});
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(BaseWindow, TheBotOpensAnOfferAndTheTruckDrivesOffOnScreen) {
    if (!window_test::XvfbRunAvailable())
        GTEST_SKIP() << "xvfb-run is not installed: the window runs need a virtual X server";
    fs::create_directories(kArtefacts);
    TempDir output;
    TempDir headlessData;
    const ProcessResult headless =
        window_test::RunProcess(BaseArgs(headlessData, {"--headless", "--seconds", "40"}), output.path());
    ASSERT_EQ(headless.exitCode, 0) << headless.out << headless.err;
    const std::optional<double> offer = NumberAfter(headless.out, "first offer open at ");
    const std::optional<double> boarded = NumberAfter(headless.out, "boarded the truck at ");
    ASSERT_TRUE(offer && boarded) << headless.out;

    const auto frameAt = [](double seconds) {
        return std::to_string(static_cast<int>(seconds * kFramesPerSecond));
    };
    const fs::path offerShot = kArtefacts / "base_offer.png";
    const fs::path parkedShot = kArtefacts / "base_truck_parked.png";
    const fs::path leavingShot = kArtefacts / "base_truck_leaving.png";
    for (const fs::path& shot : {offerShot, parkedShot, leavingShot})
        fs::remove(shot);
    TempDir windowData;
    std::vector<std::string> argv = window_test::XvfbRunPrefix();
    const std::vector<std::string> game =
        BaseArgs(windowData, {"--frames", frameAt(*boarded + 1.8), "--screenshot",
                              frameAt(*offer + 0.4) + ":" + offerShot.string(), "--screenshot",
                              frameAt(*boarded + 0.5) + ":" + parkedShot.string(), "--screenshot",
                              frameAt(*boarded + 1.7) + ":" + leavingShot.string()});
    argv.insert(argv.end(), game.begin(), game.end());
    const ProcessResult run = window_test::RunProcess(argv, output.path(), {}, std::chrono::seconds(540));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(NumberAfter(run.out, "boarded the truck at "), boarded)
        << "the window run must repeat the headless one\n"
        << run.out;

    // The offer: the panel's white card across the lower half of the screen.
    EXPECT_GT(Share(ReadShot(offerShot), 0.1, 0.57, 0.9, 0.72, IsWhite), 0.5);
    // The truck: parked by the painter's pad, then most of it gone along the road.
    const double parked = Share(ReadShot(parkedShot), 0.0, 0.0, 1.0, 1.0, IsTruckBlue);
    const double leaving = Share(ReadShot(leavingShot), 0.0, 0.0, 1.0, 1.0, IsTruckBlue);
    EXPECT_GT(parked, 0.01);
    EXPECT_LT(leaving, parked * 0.6);
}

}  // namespace

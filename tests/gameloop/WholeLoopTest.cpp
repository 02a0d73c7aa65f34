// The whole game from a fresh save, played by the bot through the joystick and taps for forty
// minutes of game time (in four stretches on the same save, as four sittings): first job,
// base, buying, hiring, upgrading, the truck, the painting jobs and back. At the end the crew is
// complete and every zone bought; after every stretch the money adds up.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/gameloop/MoneyLedger.h"
#include "tests/support/PaintcrewProcess.h"
#include "tests/support/TestEngine.h"

namespace {

using gameloop_test::Ledger;
using gameloop_test::PriceBook;
using testing_support::Process;
using testing_support::RunResult;
using testing_support::TempDir;

constexpr int kStretches = 4;
constexpr int kStretchSeconds = 600;

TEST(WholeLoop, FortyMinutesOfPlayHireTheCrewBuyEveryZoneAndKeepEveryCoin) {
    const PriceBook book = PriceBook::FromContent(testing_support::GameContent());
    TempDir data, output;
    nlohmann::json store;
    for (int stretch = 0; stretch < kStretches; ++stretch) {
        const std::vector<std::string> args{"--content",   testing_support::GameContent().string(),
                                            "--data-dir",  data.path().string(),
                                            "--headless",  "--autoplay",
                                            "--seconds",   std::to_string(kStretchSeconds),
                                            "--seed",      std::to_string(stretch + 1),
                                            "--dump-store"};
        const RunResult run = Process(args, output.path()).Wait(std::chrono::seconds(600));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        store = run.Store();
        const Ledger ledger = book.Read(store);
        EXPECT_TRUE(ledger.Balances()) << "after stretch " << stretch + 1 << ": " << ledger.Describe();
        std::printf("stretch %d: %s\n", stretch + 1, ledger.Describe().c_str());
    }
    const Ledger ledger = book.Read(store);
    for (const char* worker : {"Worker1", "Worker2", "Worker3"})
        EXPECT_GE(store.value(std::string(worker) + "_level", -1), 0) << worker << " hired\n" << store;
    EXPECT_EQ(ledger.zonesBought, static_cast<int>(book.zonePrice.size())) << store;
    EXPECT_GE(store.value("Player_level", 0), 2) << store;
    EXPECT_GE(store.value("level", 0), 8) << store;
}

}  // namespace

// The game killed outright (SIGKILL) at random moments while the bot pays into purchase zones
// and buys upgrades, restarted on the same data folder each time: after every restart the
// wallet, the zones and the upgrades still account for every coin earned. PAINTCREW_KILLS sets
// how many kills (scripts/kill-test.sh runs hundreds).

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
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

int KillCount() {
    const char* text = std::getenv("PAINTCREW_KILLS");
    return text ? std::max(1, std::atoi(text)) : 20;
}

TEST(MoneyUnderKills, EveryCoinIsAccountedForAfterEachKill) {
    const PriceBook book = PriceBook::FromContent(testing_support::GameContent());
    ASSERT_GE(book.zonePrice.size(), 7u) << "the base's purchase zones";
    TempDir data, output;
    const std::vector<std::string> common{"--content", testing_support::GameContent().string(), "--data-dir",
                                          data.path().string(), "--headless"};
    // A player back at the base with money to spend, as after a few jobs.
    {
        std::vector<std::string> args = common;
        args.insert(args.end(),
                    {"--set", "pastZero=1", "--set", "level=4", "--set", R"(PLAYER_balance="2500")", "--set",
                     R"(PLAYER_earned="2500")", "--frames", "1"});
        ASSERT_EQ(Process(args, output.path()).Wait().exitCode, 0);
    }
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> killAfterMs(150, 1500);
    const int kills = KillCount();
    int breaks = 0;
    int killsWhileSpending = 0;
    std::int64_t spentBefore = 0;
    Ledger last;
    for (int kill = 0; kill < kills; ++kill) {
        std::vector<std::string> play = common;
        play.insert(play.end(), {"--autoplay", "--seconds", "3600", "--seed", std::to_string(kill)});
        Process game(play, output.path());
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        game.Signal(SIGKILL);
        const RunResult killed = game.Wait();
        ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;

        std::vector<std::string> look = common;
        look.insert(look.end(), {"--frames", "1", "--dump-store"});
        const RunResult dump = Process(look, output.path()).Wait();
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        last = book.Read(dump.Store());
        if (!last.Balances()) {
            ++breaks;
            ADD_FAILURE() << "after kill " << kill + 1 << ": " << last.Describe();
        }
        const std::int64_t spent = last.paidIntoZones + last.upgradesPaid;
        killsWhileSpending += spent != spentBefore ? 1 : 0;
        spentBefore = spent;
    }
    std::printf("kills: %d, broke the money sum: %d, kills in runs that spent: %d; last: %s\n", kills, breaks,
                killsWhileSpending, last.Describe().c_str());
    EXPECT_EQ(breaks, 0);
    // The kills landed while money moved: the bot bought zones and upgrades along the way.
    EXPECT_GT(last.zonesStarted, 2) << last.Describe();
    EXPECT_GT(killsWhileSpending, kills / 4) << last.Describe();
}

}  // namespace

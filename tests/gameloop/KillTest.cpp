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

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Money for the next run, as a job's pay would bring it: the balance and the lifetime earnings
// both go up by the same amount. Once the base is all bought, the player starts the base over
// with the money in hand (earnings then equal the balance), so that every run has things to buy.
struct Pocketed {
    std::vector<std::string> sets;   // --set arguments
    std::int64_t paidIntoZones = 0;  // when the run starts
    std::int64_t upgradesPaid = 0;
    std::int64_t earned = 0;
};

Pocketed Pocket(const PriceBook& book, const Ledger& last) {
    constexpr std::int64_t kPay = 500;
    std::int64_t paidIntoZones = last.paidIntoZones;
    std::int64_t upgradesPaid = last.upgradesPaid;
    const std::int64_t balance = last.balance.value_or(0) + kPay;
    std::int64_t earned = last.earned.value_or(0) + kPay;
    std::vector<std::string> sets;
    if (last.zonesBought == static_cast<int>(book.zonePrice.size())) {
        earned = balance;
        paidIntoZones = 0;
        upgradesPaid = 0;
        for (const auto& [id, price] : book.zonePrice) {
            sets.insert(sets.end(),
                        {"--set", id + "_state=0", "--set", id + "_remainingPrice=" + std::to_string(price)});
        }
        sets.insert(sets.end(), {"--set", "Player_level=0"});
        for (const char* worker : {"Worker1", "Worker2", "Worker3"})
            sets.insert(sets.end(), {"--set", std::string(worker) + "_level=-1"});
    }
    sets.insert(sets.end(), {"--set", "PLAYER_balance=\"" + std::to_string(balance) + "\"", "--set",
                             "PLAYER_earned=\"" + std::to_string(earned) + "\""});
    return {sets, paidIntoZones, upgradesPaid, earned};
}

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
    ASSERT_EQ(
        Process(With(common, {"--set", "pastZero=1", "--set", "level=4", "--frames", "1"}), output.path())
            .Wait()
            .exitCode,
        0);
    std::mt19937 random(20261224);
    // Counted from the moment the run's log shows the scene it plays, however busy the machine.
    std::uniform_int_distribution<int> killAfterMs(200, 2500);
    const int kills = KillCount();
    int breaks = 0;
    int killsWhileMoneyMoved = 0;
    // What the killed runs moved between them: any run may start the base over, so the last
    // one alone says little.
    std::int64_t paidIntoZonesInRuns = 0;
    std::int64_t upgradesPaidInRuns = 0;
    int runsThatPaidZones = 0;
    int runsThatBoughtUpgrades = 0;
    Ledger last;
    for (int kill = 0; kill < kills; ++kill) {
        const std::filesystem::path log = output.path() / ("run" + std::to_string(kill) + ".log");
        std::vector<std::string> play = With(common, {"--autoplay", "--seconds", "3600", "--seed",
                                                      std::to_string(kill), "--log-file", log.string()});
        const Pocketed money = Pocket(book, last);
        play.insert(play.end(), money.sets.begin(), money.sets.end());
        Process game(play, output.path());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (testing_support::ReadFile(log).find("[scene] loaded Base") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
        // Money moved in the killed run: paid into zones or upgrades, or earned in a job.
        const std::int64_t intoZones = last.paidIntoZones - money.paidIntoZones;
        const std::int64_t intoUpgrades = last.upgradesPaid - money.upgradesPaid;
        paidIntoZonesInRuns += intoZones;
        upgradesPaidInRuns += intoUpgrades;
        runsThatPaidZones += intoZones > 0 ? 1 : 0;
        runsThatBoughtUpgrades += intoUpgrades > 0 ? 1 : 0;
        killsWhileMoneyMoved +=
            intoZones != 0 || intoUpgrades != 0 || last.earned.value_or(0) != money.earned ? 1 : 0;
    }
    std::printf(
        "kills: %d, broke the money sum: %d, kills in runs that moved money: %d; paid into zones: %lld "
        "in %d runs, into upgrades: %lld in %d runs; last: %s\n",
        kills, breaks, killsWhileMoneyMoved, static_cast<long long>(paidIntoZonesInRuns), runsThatPaidZones,
        static_cast<long long>(upgradesPaidInRuns), runsThatBoughtUpgrades, last.Describe().c_str());
    EXPECT_EQ(breaks, 0);
    // The kills landed while money moved: over the runs the bot paid into zones and bought upgrades.
    EXPECT_GT(runsThatPaidZones, 2);
    EXPECT_GT(runsThatBoughtUpgrades, 0);
    EXPECT_GE(killsWhileMoneyMoved, kills / 3) << last.Describe();
}

}  // namespace

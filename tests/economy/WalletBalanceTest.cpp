// The wallet: what a payment takes and refuses, the balance kept as exact 64-bit text, stored
// text that is not money, money that arrives before the wallet has loaded, and the counter.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/Transaction.h"
#include "game/economy/Wallet.h"
#include "game/painting/Player.h"
#include "game/services/VibrationHandler.h"
#include "game/ui/UICollectiblesHandler.h"
#include "platform/core/Log.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/Text.h"
#include "tests/economy/EconomyTestSupport.h"

using economy_test::MakeTransaction;
using economy_test::MakeWallet;
using game::TransactionState;
using game::Wallet;
using platform::HapticPreset;
using testing_support::TestEngine;

namespace {

// Each test gets its own engine with a money counter and a vibration service already in the world,
// so wallets made later can use both. The counter starts with a text that no wallet would write,
// which shows whether it was ever touched.
class WalletTest : public ::testing::Test {
protected:
    WalletTest() {
        platform::SceneObject& money = t.world().CreateObject("Money");
        money.SetActive(false);
        counter = money.AddComponent<platform::Text>();
        counter->text = "untouched";
        money.AddComponent<game::UICollectiblesHandler>()->currencyText = counter;
        money.SetActive(true);
    }

    // The player's wallet, on a painter that can show "Not enough money".
    Wallet& MakePlayerWallet(std::int64_t balance) {
        Wallet& wallet = MakeWallet(t.world(), "PLAYER", balance, true, [](platform::SceneObject& object) {
            auto* painter = object.AddComponent<game::Player>();
            painter->painterID = "Player";
            platform::SceneObject& label = object.world().CreateObject("Label", &object);
            painter->playerLevelCanvas = label.AddComponent<game::PlayerLevelCanvas>();
        });
        // The frame loads the wallet. Haptics played during it are cleared, so a test counts only
        // those it causes itself.
        t.Frame();
        t->haptics().ClearPlayed();
        return wallet;
    }

    long Played(HapticPreset preset) { return std::ranges::count(t->haptics().Played(), preset); }

    // Must be declared before vibration: members are initialised in this order, and the service is
    // created in this engine's world.
    TestEngine t;
    game::VibrationHandler* vibration =
        t.world().CreateObject("Services").AddComponent<game::VibrationHandler>();
    platform::Text* counter = nullptr;
};

// One payment attempt: the state before it, whether it goes through, and the state after it.
struct PaymentCase {
    const char* what;
    int remaining;
    int amount;
    std::int64_t balance;
    bool paid;
    std::int64_t balanceAfter;
    int remainingAfter;
};

// The check uses the whole instalment, the withdrawal only what is left to pay. With 3 remaining
// and an instalment of 5, a balance of 10 pays 3 and keeps 7, while a balance of 4 is refused
// although it would cover the 3.
TEST_F(WalletTest, PaysAnInstalmentCutToTheRemainderOnlyWhenTheWholeInstalmentIsCovered) {
    const std::vector<PaymentCase> cases = {
        {"remainder below the instalment", 3, 5, 10, true, 7, 0},
        {"balance covers the remainder but not the instalment", 3, 5, 4, false, 4, 3},
        {"balance equal to the instalment", 12, 5, 5, true, 0, 7},
        {"a whole instalment", 12, 5, 30, true, 25, 7},
        {"an instalment of nothing", 12, 0, 30, false, 30, 12},
        {"a negative instalment", 12, -5, 30, false, 30, 12},
    };
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one engine and store, so each takes its index into its names, such as
        // Zone0 and WZone0. The subtraction works only because c refers to the element itself and
        // is not a copy.
        const std::string id = "Zone" + std::to_string(&c - cases.data());
        Wallet& wallet = MakeWallet(t.world(), "W" + id, c.balance);
        game::Transaction& zone = MakeTransaction(t.world(), id, 12);
        t.Frame();
        // Set after the frame, because starting the point puts this back to the full price of 12.
        zone.remainingPrice = c.remaining;
        EXPECT_EQ(wallet.MakeTransaction(c.amount, &zone), c.paid);
        EXPECT_EQ(wallet.balance, c.balanceAfter);
        EXPECT_EQ(zone.remainingPrice, c.remainingAfter);
        EXPECT_EQ(zone.state == TransactionState::PURCHASED, c.remainingAfter == 0);
        if (c.paid) {
            EXPECT_EQ(t->store().GetString(wallet.BalanceKey()), std::to_string(c.balanceAfter));
            EXPECT_EQ(t->store().GetInt(id + "_remainingPrice", -1), c.remainingAfter);
        } else {
            // A refusal writes nothing, and loading wrote nothing either, so neither key exists.
            EXPECT_FALSE(t->store().HasKey(wallet.BalanceKey()));
            EXPECT_FALSE(t->store().HasKey(id + "_remainingPrice"));
        }
    }
    EXPECT_EQ(counter->text, "untouched");  // none of these is the player's wallet
}

TEST_F(WalletTest, ABoughtOrPaidUpPointTakesNothing) {
    Wallet& wallet = MakeWallet(t.world(), "W", 100);
    game::Transaction& zone = MakeTransaction(t.world(), "Zone", 10, 10);
    t.Frame();
    ASSERT_TRUE(wallet.MakeTransaction(10, &zone));
    ASSERT_EQ(zone.state, TransactionState::PURCHASED);
    // Refused because of the bought state. The next attempts are refused for a remaining price of
    // 0 and for having no point at all, so the wallet loses 10 only once.
    EXPECT_FALSE(wallet.MakeTransaction(10, &zone));
    zone.state = TransactionState::AVAILABLE;  // paid up although not marked bought
    EXPECT_FALSE(wallet.MakeTransaction(10, &zone));
    EXPECT_FALSE(wallet.MakeTransaction(10, nullptr));
    EXPECT_EQ(wallet.balance, 90);
}

TEST_F(WalletTest, ThePlayerShortOfMoneySeesTheMessageAtMostOncePerCoolDown) {
    Wallet& wallet = MakePlayerWallet(4);
    game::Transaction& zone = MakeTransaction(t.world(), "Zone", 3);
    t.Frame();
    platform::LogCapture log;
    // One attempt every frame for a second: the painter's 0.8 s gate lets two messages through.
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_FALSE(wallet.MakeTransaction(5, &zone));
        t.Frame();
    }
    // The failure haptic comes with the message, so counting it counts the messages.
    EXPECT_EQ(Played(HapticPreset::Failure), 2);
    EXPECT_EQ(wallet.balance, 4);
    EXPECT_EQ(zone.remainingPrice, 3);
    EXPECT_EQ(counter->text, "4");
}

TEST_F(WalletTest, APlayerPaymentVibratesAndShowsTheNewBalance) {
    Wallet& wallet = MakePlayerWallet(10);
    game::Transaction& zone = MakeTransaction(t.world(), "Zone", 3);
    t.Frame();
    ASSERT_TRUE(wallet.MakeTransaction(5, &zone));
    // Only the remaining 3 of the instalment of 5 are taken from 10, and the counter shows the
    // result without another frame.
    EXPECT_EQ(counter->text, "7");
    EXPECT_EQ(Played(HapticPreset::Selection), 1);
    EXPECT_EQ(Played(HapticPreset::Failure), 0);
}

TEST_F(WalletTest, ABalanceBeyondThirtyTwoBitsIsHeldShownAndStoredExactly) {
    // Five billion is more than 4294967295, the largest unsigned 32-bit value, so any narrower
    // step in reading, showing or storing would change it.
    t->store().SetString("PLAYER_balance", "5000000000");
    Wallet& wallet = MakePlayerWallet(0);
    EXPECT_EQ(wallet.balance, 5'000'000'000);
    EXPECT_EQ(counter->text, "5000000000");
    wallet.GetMoney(7);
    EXPECT_EQ(t->store().GetString("PLAYER_balance"), "5000000007");
    EXPECT_EQ(counter->text, "5000000007");
    // Counts money received since the load; the stored balance is not part of it.
    EXPECT_EQ(wallet.totalEarned, 7);

    // The lowest 64-bit value has no positive counterpart, so formatting that drops the sign first
    // would fail here. CheckWallet reads the store again.
    t->store().SetString("PLAYER_balance", "-9223372036854775808");
    wallet.CheckWallet();
    EXPECT_EQ(counter->text, "-9223372036854775808");
}

TEST_F(WalletTest, WithNothingStoredTheContentsBalanceCountsAndIsWrittenAtTheFirstChange) {
    Wallet& wallet = MakeWallet(t.world(), "PLAYER", 25, true);
    t.Frame();
    EXPECT_EQ(wallet.balance, 25);
    EXPECT_EQ(counter->text, "25");
    // Loading alone leaves the store as it was. The content's 25 is stored only as part of the
    // first change, as 30.
    EXPECT_FALSE(t->store().HasKey("PLAYER_balance"));
    wallet.GetMoney(5);
    EXPECT_EQ(t->store().GetString("PLAYER_balance"), "30");
}

TEST_F(WalletTest, StoredTextThatIsNotMoneyIsKeptAsideAndTheContentsBalanceStarts) {
    // Besides plain words these hold a number too long for 64 bits and forms that a lenient parser
    // would accept: spaces, a plus sign, a thousands separator and a hexadecimal prefix.
    const std::vector<std::string> texts = {"abc", "99999999999999999999999", "", " 12", "+5", "12 ", "1,000",
                                            "0x10"};
    for (const std::string& text : texts) {
        SCOPED_TRACE("stored \"" + text + "\"");
        // A new engine for each text, because a copy kept aside by an earlier one would push the
        // next to another key.
        TestEngine fresh;
        fresh->store().SetString("PLAYER_balance", text);
        platform::LogCapture log;
        Wallet& wallet = MakeWallet(fresh.world(), "PLAYER", 25, true);
        fresh.Frame();
        EXPECT_EQ(wallet.balance, 25);
        EXPECT_EQ(fresh->store().GetString("PLAYER_balance_unreadable", "none"), text);
        EXPECT_EQ(fresh->store().GetString("PLAYER_balance"), "25");
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                                 "\"PLAYER_balance\" is not a whole number of money: \"" + text + "\""));
        EXPECT_TRUE(log.Contains("PLAYER_balance_unreadable"));
    }
}

TEST_F(WalletTest, ASecondUnreadableBalanceDoesNotOverwriteTheFirstOneKeptAside) {
    t->store().SetString("PLAYER_balance_unreadable", "earlier");
    // Stored as a number, not as text, but 2.5 is not whole money either. It is kept aside as the
    // number it was, under the next free key.
    t->store().SetFloat("PLAYER_balance", 2.5);
    Wallet& wallet = MakeWallet(t.world(), "PLAYER", 0);
    t.Frame();
    EXPECT_EQ(wallet.balance, 0);
    EXPECT_EQ(t->store().GetString("PLAYER_balance_unreadable"), "earlier");
    EXPECT_EQ(t->store().GetFloat("PLAYER_balance_unreadable_2"), 2.5);
}

TEST_F(WalletTest, AWholeNumberStoredByHandIsTakenAsTheBalance) {
    t->store().SetInt("PLAYER_balance", 40);
    Wallet& wallet = MakeWallet(t.world(), "PLAYER", 0);
    t.Frame();
    EXPECT_EQ(wallet.balance, 40);
    EXPECT_FALSE(t->store().HasKey("PLAYER_balance_unreadable"));
}

// Money given before the load is held back, because loading sets the balance and would wipe it
// out. The load brings 100, then 5 and 7 are added to make 112, and both count as earned.
TEST_F(WalletTest, MoneyBeforeTheWalletIsReadyIsAddedOnceItHasLoaded) {
    t->store().SetString("PLAYER_balance", "100");
    platform::SceneObject& object = t.world().CreateObject("PLAYER");
    object.SetActive(false);
    auto* wallet = object.AddComponent<Wallet>();
    wallet->walletID = "PLAYER";
    wallet->isPlayerWallet = true;
    wallet->GetMoney(5);
    wallet->GetMoney(7);
    EXPECT_FALSE(wallet->isReady);
    EXPECT_EQ(wallet->balance, 0);
    EXPECT_EQ(t->store().GetString("PLAYER_balance"), "100");
    object.SetActive(true);
    t.Frame();
    EXPECT_TRUE(wallet->isReady);
    EXPECT_EQ(wallet->balance, 112);
    EXPECT_EQ(wallet->totalEarned, 12);
    EXPECT_EQ(t->store().GetString("PLAYER_balance"), "112");
    EXPECT_EQ(counter->text, "112");
}

TEST_F(WalletTest, SumsThatWouldLeaveTheirRangeDoNotWrap) {
    // Just 7 below the largest 64-bit value. Adding 100 is refused whole instead of being cut to
    // fit, and adding 7 then lands exactly on the limit.
    t->store().SetString("W_balance", "9223372036854775800");
    Wallet& wallet = MakeWallet(t.world(), "W", 0);
    t.Frame();
    platform::LogCapture log;
    wallet.GetMoney(100);
    EXPECT_EQ(wallet.balance, 9'223'372'036'854'775'800);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "would leave the 64-bit range"));
    wallet.GetMoney(7);
    EXPECT_EQ(wallet.balance, 9'223'372'036'854'775'807);

    // The level's earnings are 32-bit: they stop at the top rather than turning negative.
    wallet.balance = 0;
    // 2147483000 + 1000 would pass the 32-bit limit by 353. The earnings stop at that limit while
    // the balance still receives the full 1000.
    wallet.totalEarned = 2'147'483'000;
    wallet.GetMoney(1000);
    EXPECT_EQ(wallet.totalEarned, 2'147'483'647);
    EXPECT_EQ(wallet.balance, 1000);
}

}  // namespace

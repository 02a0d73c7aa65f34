// Purchase points: their stored progress across loads, the order of their notifications, the
// price label, the reset tool, and a payment's writes reaching the save file together.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/ResetAllTransactions.h"
#include "game/economy/Transaction.h"
#include "game/economy/TransactionCanvas.h"
#include "game/economy/Wallet.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/Text.h"
#include "tests/economy/EconomyTestSupport.h"

using economy_test::EventLog;
using economy_test::MakeTransaction;
using economy_test::MakeWallet;
using game::Transaction;
using game::TransactionState;
using testing_support::TestEngine;

namespace {

using Seen = std::vector<std::string>;

// The wallet is called directly here, with no physics and no pause between payments. A price of 12
// with instalments of 10 takes 10, then the remaining 2.
TEST(Transaction, StartsAtItsFullPriceAndCompletesInOrderWhenPaidToZero) {
    TestEngine t;
    game::Wallet& wallet = MakeWallet(t.world(), "W", 100);
    Transaction& zone = MakeTransaction(t.world(), "Zone", 12);
    EventLog events(zone);
    t.Frame();
    EXPECT_TRUE(zone.isReady);
    EXPECT_EQ(zone.remainingPrice, 12);
    EXPECT_EQ(zone.state, TransactionState::AVAILABLE);
    // Starting with nothing stored neither notifies nor writes; the first key appears with the
    // first payment.
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(t->store().HasKey("Zone_remainingPrice"));

    ASSERT_TRUE(wallet.MakeTransaction(10, &zone));
    EXPECT_EQ(events.seen, Seen{"payment"});
    EXPECT_EQ(t->store().GetInt("Zone_remainingPrice"), 2);
    EXPECT_EQ(t->store().GetInt("Zone_state"), 0);

    ASSERT_TRUE(wallet.MakeTransaction(10, &zone));
    // Each payment notifies once. The one that reaches zero then adds the purchase and last the
    // activation, all before MakeTransaction returns.
    EXPECT_EQ(events.seen, (Seen{"payment", "payment", "purchase", "activation"}));
    EXPECT_EQ(t->store().GetInt("Zone_remainingPrice", -1), 0);
    EXPECT_EQ(t->store().GetInt("Zone_state"), 1);
    EXPECT_EQ(wallet.balance, 88);
}

TEST(Transaction, TheLastInstalmentIsSyncedToTheDiskAtOnce) {
    testing_support::TempDir data;
    testing_support::TestEngineOptions options;
    // A data directory gives the engine a save file that the test can copy and open.
    options.dataDir = data.path();
    TestEngine t(options);
    game::Wallet& wallet = MakeWallet(t.world(), "W", 100);
    Transaction& zone = MakeTransaction(t.world(), "Zone", 12);
    t.Frame();
    ASSERT_TRUE(wallet.MakeTransaction(10, &zone));
    EXPECT_TRUE(t->store().HasPendingChanges()) << "an instalment waits for the frame's commit";
    // This takes the last 2 and completes the purchase. No frame runs before the next check, so
    // the sync has to happen inside the call.
    ASSERT_TRUE(wallet.MakeTransaction(10, &zone));
    EXPECT_FALSE(t->store().HasPendingChanges()) << "the purchase waits for the end of the frame";
    // The database file alone, without its journal, holds it: a full sync and checkpoint ran.
    std::filesystem::copy_file(data.path() / "save.db", data.path() / "copy.db");
    auto onDisk = platform::PersistentStore::Open(data.path() / "copy.db", nullptr);
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->GetInt("Zone_state"), 1);
    // Comparing the whole store shows that the wallet's balance reached the disk together with the
    // bought state.
    EXPECT_EQ(onDisk->All(), t->store().All());
}

TEST(Transaction, ALaterLoadResumesWhereThePayingStopped) {
    TestEngine t;
    // Only the remaining price is stored for this point; without a stored state it counts as
    // available.
    t->store().SetInt("Half_remainingPrice", 7);
    t->store().SetInt("Bought_remainingPrice", 0);
    t->store().SetInt("Bought_state", 1);
    Transaction& half = MakeTransaction(t.world(), "Half", 12);
    Transaction& bought = MakeTransaction(t.world(), "Bought", 12);
    // The logs must be attached before the first frame, because a bought point sends its
    // activation when it starts in that frame.
    EventLog halfEvents(half);
    EventLog boughtEvents(bought);
    t.Frame();
    EXPECT_EQ(half.remainingPrice, 7);
    EXPECT_EQ(half.state, TransactionState::AVAILABLE);
    EXPECT_TRUE(halfEvents.seen.empty());
    // The bought thing comes back, without the purchase's message.
    EXPECT_EQ(bought.state, TransactionState::PURCHASED);
    EXPECT_EQ(boughtEvents.seen, Seen{"activation"});
}

// With resetOnLoad set, the stored purchase is ignored at the start, and neither paying nor
// resetting writes over it. The seeded values 1 and 0 therefore have to survive the whole test.
TEST(Transaction, AFreshAtEveryLoadPointNeverTouchesTheStore) {
    TestEngine t;
    t->store().SetInt("Fair_state", 1);
    t->store().SetInt("Fair_remainingPrice", 0);
    game::Wallet& wallet = MakeWallet(t.world(), "W", 100);
    Transaction& zone = MakeTransaction(t.world(), "Fair", 10, 5, true);
    EventLog events(zone);
    t.Frame();
    EXPECT_EQ(zone.remainingPrice, 10);
    EXPECT_EQ(zone.state, TransactionState::AVAILABLE);
    EXPECT_TRUE(events.seen.empty());
    ASSERT_TRUE(wallet.MakeTransaction(10, &zone));
    EXPECT_EQ(zone.state, TransactionState::PURCHASED);
    // The reset brings the price back from 0 to the full 10 in memory only.
    zone.ResetTransaction();
    EXPECT_EQ(zone.remainingPrice, 10);
    EXPECT_EQ(t->store().GetInt("Fair_state"), 1);  // as it was before
    EXPECT_EQ(t->store().GetInt("Fair_remainingPrice", -1), 0);
}

// A price label made before or after its purchase point has started.
struct Label {
    // The canvas component sits on the outer object and switches the inner one, so hiding the
    // label does not switch off the component that updates it. The world owns these objects; the
    // pointers kept here end with them.
    Label(platform::World& world, Transaction& zone) {
        platform::SceneObject& object = world.CreateObject("Label");
        object.SetActive(false);
        shown = &world.CreateObject("Shown", &object);
        // Starts hidden, so a visible label later proves that the canvas switched it on.
        shown->SetActive(false);
        text = shown->AddComponent<platform::Text>();
        canvas = object.AddComponent<game::TransactionCanvas>();
        canvas->transaction = &zone;
        canvas->canvasObject = shown;
        canvas->transactionAmountText = text;
        object.SetActive(true);
    }
    platform::SceneObject* shown = nullptr;
    platform::Text* text = nullptr;
    game::TransactionCanvas* canvas = nullptr;
};

// A label that starts first finds a point that has not yet set its price, while one that starts
// later has missed that moment. Both must end up showing 12 and following the payments.
TEST(TransactionCanvas, CountsDownAndHidesWhetherItStartsBeforeOrAfterItsPoint) {
    for (const bool labelFirst : {true, false}) {
        SCOPED_TRACE(labelFirst ? "label first" : "label after the point has started");
        TestEngine t;
        game::Wallet& wallet = MakeWallet(t.world(), "W", 100);
        std::unique_ptr<Label> label;
        Transaction* zone = nullptr;
        if (labelFirst) {
            // Both start in the same frame, the label first: it waits for the point to be ready.
            platform::SceneObject& object = t.world().CreateObject("Zone");
            // Built by hand because MakeTransaction would switch the point on before the label
            // exists. The label is switched on first, then the point, and the shared frame below
            // starts them in that order.
            object.SetActive(false);
            zone = object.AddComponent<Transaction>();
            zone->transactionID = "Zone";
            zone->totalPrice = 12;
            label = std::make_unique<Label>(t.world(), *zone);
            object.SetActive(true);
        } else {
            zone = &MakeTransaction(t.world(), "Zone", 12);
            // This frame makes the point ready before the label is even created.
            t.Frame();
            label = std::make_unique<Label>(t.world(), *zone);
        }
        t.Frame();
        EXPECT_EQ(label->text->text, "12");
        EXPECT_TRUE(label->shown->activeSelf());
        EXPECT_EQ(zone->OnTransaction.HasSubscribers(), true);

        ASSERT_TRUE(wallet.MakeTransaction(5, zone));
        // No frame runs between the payment and this check: the label changes within the payment's
        // own notification. The three payments take it from 12 through 7 and 2 to 0.
        EXPECT_EQ(label->text->text, "7");
        ASSERT_TRUE(wallet.MakeTransaction(5, zone));
        ASSERT_TRUE(wallet.MakeTransaction(5, zone));
        EXPECT_EQ(label->text->text, "0");
        EXPECT_FALSE(label->shown->activeSelf());
    }
}

TEST(TransactionCanvas, APointBoughtEarlierNeverShowsItsLabel) {
    TestEngine t;
    t->store().SetInt("Zone_remainingPrice", 0);
    t->store().SetInt("Zone_state", 1);
    Transaction& zone = MakeTransaction(t.world(), "Zone", 12);
    Label label(t.world(), zone);
    t.Frame();
    EXPECT_FALSE(label.shown->activeSelf());
    // The text follows the stored price although the label stays hidden.
    EXPECT_EQ(label.text->text, "0");
}

TEST(TransactionCanvas, ALabelOutlivingItsPointOrThePointOutlivingItsLabelIsSafe) {
    TestEngine t;
    game::Wallet& wallet = MakeWallet(t.world(), "W", 100);
    Transaction& zone = MakeTransaction(t.world(), "Zone", 12);
    Label label(t.world(), zone);
    t.Frame();
    // The label goes first. Its canvas pointer must not be used once it has been destroyed.
    t.world().Destroy(&label.canvas->object());
    t.Frame();
    // A subscription left behind would call into the destroyed label at the next payment, which is
    // why one is made right after this.
    EXPECT_FALSE(zone.OnTransaction.HasSubscribers());
    EXPECT_TRUE(wallet.MakeTransaction(5, &zone));

    Transaction& other = MakeTransaction(t.world(), "Other", 12);
    Label orphan(t.world(), other);
    t.Frame();
    // Now the point goes first, and the label must cope with losing it, both while it lives on and
    // when it is destroyed itself. There is no value to compare: getting through the frames is the
    // check.
    t.world().Destroy(&other.object());
    t.Frame();
    t.world().Destroy(&orphan.canvas->object());
    t.Frame();
}

// Two kinds of point are reset differently. One in the tool's list is written back to its full
// price and state 0, while one known only by its stored keys has them erased, since its price is
// not at hand.
TEST(ResetAllTransactions, PutsEveryPointLevelAndTheWalletBackToTheStart) {
    TestEngine t;
    platform::PersistentStore& store = t->store();
    store.SetInt("Listed_remainingPrice", 0);
    store.SetInt("Listed_state", 1);
    store.SetInt("Elsewhere_remainingPrice", 3);
    store.SetInt("Elsewhere_state", 0);
    store.SetInt("Player_level", 3);
    store.SetInt("Worker2_level", 1);
    store.SetInt("pastZero", 1);
    store.SetString("PLAYER_balance", "640");
    game::Wallet& wallet = MakeWallet(t.world(), "PLAYER", 0);
    Transaction& listed = MakeTransaction(t.world(), "Listed", 30);
    platform::SceneObject& tool = t.world().CreateObject("Reset");
    auto* reset = tool.AddComponent<game::ResetAllTransactions>();
    reset->transactionList = {&listed};
    t.Frame();
    // The reset must meet a wallet that already holds the stored 640, or the check on writing the
    // old balance back would prove nothing.
    ASSERT_EQ(wallet.balance, 640);

    reset->ResetTransactions();
    EXPECT_EQ(store.GetInt("Listed_remainingPrice"), 30);
    EXPECT_EQ(store.GetInt("Listed_state", -1), 0);
    EXPECT_FALSE(store.HasKey("Elsewhere_remainingPrice"));
    EXPECT_FALSE(store.HasKey("Elsewhere_state"));
    // A default of -5 would give away a key that was erased instead of set to 0.
    EXPECT_EQ(store.GetInt("Player_level", -5), 0);
    for (const char* worker : {"Worker1_level", "Worker2_level", "Worker3_level"})
        EXPECT_EQ(store.GetInt(worker), -1) << worker;
    EXPECT_EQ(store.GetString("PLAYER_balance"), "0");
    EXPECT_EQ(store.GetInt("pastZero"), 1);  // only the second button starts the first job again
    // The running wallet cannot write its old balance back over the reset.
    wallet.GetMoney(5);
    // The new 5 is added to 0. Had the running wallet kept its 640, the store would now read 645.
    EXPECT_EQ(store.GetString("PLAYER_balance"), "5");

    reset->ResetZeroReset();
    EXPECT_EQ(store.GetInt("pastZero", -1), 0);
}

// A save asked for while the last instalment is being booked (here by a listener of the
// payment) must not put half of it on disk: the file shows the wallet, the remaining price and
// the bought state before the payment, or all three after it.
TEST(Transaction, APaymentReachesTheSaveFileWholeEvenWhenSomethingSavesHalfWay) {
    testing_support::TempDir data;
    testing_support::TestEngineOptions options;
    options.dataDir = data.path();
    TestEngine t(options);
    game::Wallet& wallet = MakeWallet(t.world(), "PLAYER", 20);
    Transaction& zone = MakeTransaction(t.world(), "Zone", 8);
    t.Frame();
    // The first instalment takes 5 of 20 and leaves 15 in the wallet and 3 to pay. The frame after
    // it commits this, which gives the file a known state before the last instalment.
    ASSERT_TRUE(wallet.MakeTransaction(5, &zone));
    t.Frame();

    struct OnDisk {
        std::string balance;
        std::int64_t remaining = -1;
        std::int64_t state = -1;
    };
    // Opens the save file as a second store beside the running one, so it sees what has reached
    // the file and not what the engine still holds in memory.
    const auto read = [&] {
        std::string error;
        auto file = platform::PersistentStore::Open(data.path() / "save.db", &error);
        EXPECT_NE(file, nullptr) << error;
        return OnDisk{file->GetString("PLAYER_balance"), file->GetInt("Zone_remainingPrice", -1),
                      file->GetInt("Zone_state", -1)};
    };
    std::vector<OnDisk> seenByTheListener;
    // Subscribed after the first instalment, so it runs once, in the middle of the last one. The
    // save reports success, yet the file must still show 15, 3 and 0.
    zone.OnTransaction.Subscribe([&] {
        EXPECT_TRUE(t->store().Save());
        seenByTheListener.push_back(read());
    });
    ASSERT_TRUE(wallet.MakeTransaction(5, &zone));
    ASSERT_EQ(seenByTheListener.size(), 1u);
    EXPECT_EQ(seenByTheListener[0].balance, "15");
    EXPECT_EQ(seenByTheListener[0].remaining, 3);
    EXPECT_EQ(seenByTheListener[0].state, 0);
    // The purchase is on disk as soon as the call returns, with no frame in between. Only the
    // remaining 3 were taken: 15 - 3 = 12.
    const OnDisk after = read();
    EXPECT_EQ(after.balance, "12");
    EXPECT_EQ(after.remaining, 0);
    EXPECT_EQ(after.state, 1);
}

}  // namespace

// Paying at a purchase zone: the painter's trigger contacts choose the zone, instalments follow
// at most one per frame and one per 0.03 s, and leaving or a switched-off zone stops them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/Transaction.h"
#include "game/economy/TransactionInteraction.h"
#include "game/economy/Wallet.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "tests/economy/EconomyTestSupport.h"

using economy_test::MakeWallet;
using game::Transaction;
using game::TransactionState;
using testing_support::TestEngine;

namespace {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step
const glm::vec3 kOutside{0.0f, 0.0f, -20.0f};

// The fixture drives a real engine: the painter's body and a zone's trigger box meet in the
// physics step, the interaction component picks the zone from that contact, and the wallet pays
// it. Tests move the painter by hand and let frames pass.
class PurchaseZoneTest : public ::testing::Test {
protected:
    game::Wallet& MakePayer(std::int64_t balance) {
        game::Wallet& wallet =
            MakeWallet(t.world(), "PLAYER", balance, true, [this](platform::SceneObject& object) {
                object.SetPosition(kOutside);
                auto* body = object.AddComponent<platform::RigidBody>();
                // With gravity on, the body would drift from where a test puts it, and contacts
                // would begin or end on their own.
                body->useGravity = false;
                object.AddComponent<platform::SphereCollider>()->radius = 0.4f;
                payer = object.AddComponent<game::TransactionInteraction>();
            });
        // The wallet reference exists only once MakeWallet has returned, so this link is made
        // after the object is switched on but before its first frame.
        payer->wallet = &wallet;
        painter = &wallet.object();
        return wallet;
    }

    // Follows the same order as MakeTransaction, fields first and switching on last, but adds a
    // trigger box. The instalment stays at the component's default of 5. The box reaches 1 m from
    // its centre on each side.
    Transaction& MakeZone(const std::string& id, glm::vec3 position, int price) {
        platform::SceneObject& object = t.world().CreateObject(id);
        object.SetActive(false);
        object.SetTag("Transaction");
        object.SetPosition(position);
        auto* trigger = object.AddComponent<platform::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2.0f, 2.0f, 2.0f};
        auto* zone = object.AddComponent<Transaction>();
        zone->transactionID = id;
        zone->totalPrice = price;
        object.SetActive(true);
        return *zone;
    }

    // Remaining prices after each payment, with the time each was made.
    void Record(Transaction& zone) {
        // The notification comes after the price has been lowered, so the first entry for a price
        // of 12 is 7. The zone is captured by reference and must outlive the subscription.
        zone.OnTransaction.Subscribe([this, &zone] {
            remaining.push_back(zone.remainingPrice);
            times.push_back(t->time().TimeSinceSceneLoad());
        });
    }

    void Frames(int count) { t.Frames(count, kStep); }

    TestEngine t;
    game::TransactionInteraction* payer = nullptr;
    platform::SceneObject* painter = nullptr;
    std::vector<int> remaining;
    std::vector<float> times;
};

TEST_F(PurchaseZoneTest, StandingInAZonePaysFiveFiveAndTwoApartAndStoresThePurchase) {
    game::Wallet& wallet = MakePayer(100);
    Transaction& zone = MakeZone("Zone", {0, 0, 0}, 12);
    Record(zone);
    // Wallet and zone start while the painter is still far away, so the entry below meets a zone
    // that is ready.
    Frames(2);
    painter->SetPosition({0, 0, 0});
    // 30 frames are 0.6 s, far more than three instalments 0.03 s apart need.
    Frames(30);
    EXPECT_EQ(remaining, (std::vector<int>{7, 2, 0}));
    ASSERT_EQ(times.size(), 3u);
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], game::TransactionInteraction::kPauseSeconds - 1e-4f);
    EXPECT_EQ(zone.state, TransactionState::PURCHASED);
    EXPECT_EQ(wallet.balance, 88);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(t->store().GetInt("Zone_remainingPrice", -1), 0);
    EXPECT_EQ(t->store().GetInt("Zone_state"), 1);
    EXPECT_EQ(t->store().GetString("PLAYER_balance"), "88");
}

TEST_F(PurchaseZoneTest, ABalanceBelowTheInstalmentPaysNothingEvenIfItCoversTheRest) {
    game::Wallet& wallet = MakePayer(4);
    Transaction& zone = MakeZone("Zone", {0, 0, 0}, 3);
    Frames(2);
    painter->SetPosition({0, 0, 0});
    Frames(20);
    EXPECT_EQ(zone.remainingPrice, 3);
    EXPECT_EQ(wallet.balance, 4);
    // A refusal does not drop the zone: it stays chosen for as long as the contact lasts.
    EXPECT_TRUE(payer->transaction);
    // Money that arrives while it stands there is paid at once.
    wallet.GetMoney(1);
    // With 5 in the wallet the instalment of 5 is covered, but only the remaining 3 are taken,
    // which leaves 2.
    Frames(3);
    EXPECT_EQ(zone.state, TransactionState::PURCHASED);
    EXPECT_EQ(wallet.balance, 2);
}

TEST_F(PurchaseZoneTest, LeavingMidWayStopsAndKeepsWhatWasPaid) {
    game::Wallet& wallet = MakePayer(100);
    Transaction& zone = MakeZone("Zone", {0, 0, 0}, 50);
    Record(zone);
    Frames(2);
    painter->SetPosition({0, 0, 0});
    Frames(1);
    // Waits for payments instead of counting frames, so the painter leaves after exactly two
    // instalments: 50 - 10 = 40.
    while (remaining.size() < 2)
        Frames(1);
    painter->SetPosition(kOutside);
    Frames(2);
    EXPECT_FALSE(payer->transaction);
    // Another 0.4 s would show any payment made after leaving.
    Frames(20);
    EXPECT_EQ(zone.remainingPrice, 40);
    EXPECT_EQ(wallet.balance, 90);
    EXPECT_EQ(t->store().GetInt("Zone_remainingPrice"), 40);
}

// Along x, box A spans -1 to 1 and box B 0.5 to 2.5, and the painter's sphere reaches 0.4 to each
// side. At -0.5 it touches A alone, at 0.8 it covers 0.4 to 1.2 and touches both, at 2.0 it starts
// at 1.6 and touches B alone. Leaving A must not clear B.
TEST_F(PurchaseZoneTest, FromOneOverlappingZoneIntoAnotherPaysTheLaterOne) {
    MakePayer(100);
    Transaction& a = MakeZone("A", {0, 0, 0}, 50);
    Transaction& b = MakeZone("B", {1.5f, 0, 0}, 50);
    Frames(2);
    painter->SetPosition({-0.5f, 0, 0});  // in A only
    Frames(2);
    EXPECT_EQ(payer->transaction.get(), &a);
    painter->SetPosition({0.8f, 0, 0});  // in both, B entered last
    Frames(2);
    EXPECT_EQ(payer->transaction.get(), &b);
    painter->SetPosition({2.0f, 0, 0});  // out of A, still in B
    Frames(2);
    EXPECT_EQ(payer->transaction.get(), &b);
    const int paidToB = 50 - b.remainingPrice;
    Frames(10);
    EXPECT_GT(50 - b.remainingPrice, paidToB);
}

TEST_F(PurchaseZoneTest, AZoneSwitchedOffSendsNoLeaveButStopsTheAttemptsAtTheNextStep) {
    game::Wallet& wallet = MakePayer(100);
    Transaction& zone = MakeZone("Zone", {0, 0, 0}, 50);
    Frames(2);
    painter->SetPosition({0, 0, 0});
    Frames(3);
    ASSERT_EQ(payer->transaction.get(), &zone);
    // What an outcome does once its zone is bought; the zone is still unpaid here, so only the
    // step's check can stop the payments.
    zone.object().SetActive(false);
    // How many instalments the three frames held is left open, so the later checks are measured
    // from this balance.
    const std::int64_t balance = wallet.balance;
    Frames(1);
    EXPECT_FALSE(payer->transaction);
    Frames(10);
    EXPECT_EQ(wallet.balance, balance);
    // What the zone lost must equal what the wallet lost: with 95 left in the wallet, 45 remain to
    // be paid.
    EXPECT_EQ(zone.remainingPrice, 50 - (100 - balance));
}

TEST_F(PurchaseZoneTest, WithoutTheCoinAnimationPaymentsThrowNoCoins) {
    MakePayer(100);
    Transaction& zone = MakeZone("Zone", {0, 0, 0}, 10);
    Frames(2);
    // Counted once everything has started and before the first payment, so any object added later
    // would come from paying.
    const std::size_t objectsBefore = t.world().objects().size();
    painter->SetPosition({0, 0, 0});
    Frames(10);
    ASSERT_EQ(zone.state, TransactionState::PURCHASED);
    EXPECT_EQ(t.world().objects().size(), objectsBefore);  // coins off: none made
}

}  // namespace

#pragma once
// A purchase point: a price paid off in instalments from a wallet, remembered across runs under
// transactionID + "_remainingPrice" and "_state". Once paid it fires `onPurchase` then
// `onActivation`; a point bought in an earlier run fires `onActivation` alone when it starts.
// What a purchase unlocks is wired to those events in the content.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/economy/TransactionState.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ContentEvent.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Wallet;

using TransactionNotifications = platform::Event<>;

class Transaction : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Transaction";
    static void Describe(platform::TypeBuilder<Transaction>& type);

    std::string transactionID;
    std::string transactionName;  // for people reading the content
    int totalPrice = 0;
    int remainingPrice = 0;
    TransactionState state = TransactionState::AVAILABLE;
    bool isReady = false;
    bool resetOnLoad = false;  // fresh at every load; never touches the store
    platform::ContentEvent onActivation;
    platform::ContentEvent onPurchase;
    int amountPerPayment = 5;

    // After every payment; and once, when the stored values are loaded.
    TransactionNotifications OnTransaction;
    TransactionNotifications OnTransactionReady;

    void CheckTransactionState();
    void SaveTransactionState();
    // Books one instalment already checked and cut by Wallet::MakeTransaction.
    void TakePayment(int amount, Wallet& wallet);
    void ResetTransaction();

    std::string RemainingPriceKey() const { return transactionID + "_remainingPrice"; }
    std::string StateKey() const { return transactionID + "_state"; }

protected:
    void OnFirstActive() override;

private:
    void ResetValues();
    void PurchaseCompleted();
    void Activate();
};

}  // namespace game

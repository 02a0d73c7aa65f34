#include "game/economy/Transaction.h"

#include "game/economy/Wallet.h"
#include "game/flow/StoredInt.h"
#include "platform/scene/TypeInfo.h"
#include "platform/store/PersistentStore.h"

namespace game {

void Transaction::Describe(platform::TypeBuilder<Transaction>& type) {
    type.Field("transactionID", &Transaction::transactionID)
        .Field("transactionName", &Transaction::transactionName)
        .Field("totalPrice", &Transaction::totalPrice, 0, 1000000000)
        .Field("resetOnLoad", &Transaction::resetOnLoad)
        .Field("onActivation", &Transaction::onActivation)
        .Field("onPurchase", &Transaction::onPurchase)
        .Field("amountPerPayment", &Transaction::amountPerPayment, 1, 1000000000)
        .Operation("CheckTransactionState", &Transaction::CheckTransactionState)
        .Operation("SaveTransactionState", &Transaction::SaveTransactionState)
        .Operation("ResetTransaction", &Transaction::ResetTransaction);
}

void Transaction::OnFirstActive() {
    if (resetOnLoad) {
        ResetValues();
    } else {
        CheckTransactionState();
        // The unlocked thing comes back without any purchase message or effect.
        if (state == TransactionState::PURCHASED)
            Activate();
    }
    isReady = true;
    OnTransactionReady.Fire();
}

void Transaction::CheckTransactionState() {
    remainingPrice = ReadStoredInt(store(), RemainingPriceKey(), totalPrice);
    state = ReadStoredInt(store(), StateKey(), 0) == 1 ? TransactionState::PURCHASED
                                                       : TransactionState::AVAILABLE;
}

void Transaction::SaveTransactionState() {
    if (resetOnLoad)
        return;
    store().SetInt(RemainingPriceKey(), remainingPrice);
    store().SetInt(StateKey(), static_cast<int>(state));
}

void Transaction::TakePayment(int amount, Wallet& wallet) {
    // The money leaves the wallet and arrives here in one store transaction: the write group
    // holds back every commit (the end-of-frame one, and an explicit save by anything the
    // listeners below call) until the balance, the remaining price and, for the last
    // instalment, the bought state are all written. A kill or a failed write therefore never
    // leaves money that has left the wallet without reaching the zone, nor a zone paid to 0
    // that is not marked bought.
    platform::PersistentStore::WriteGroup together(store());
    wallet.balance -= amount;
    wallet.SaveWallet();
    remainingPrice -= amount;
    SaveTransactionState();
    OnTransaction.Fire();
    if (remainingPrice == 0)
        PurchaseCompleted();
}

void Transaction::ResetTransaction() {
    ResetValues();
    SaveTransactionState();
}

void Transaction::ResetValues() {
    remainingPrice = totalPrice;
    state = TransactionState::AVAILABLE;
}

void Transaction::PurchaseCompleted() {
    state = TransactionState::PURCHASED;
    SaveTransactionState();
    // A purchase is a milestone: a durable commit (when the payment's write group closes), so a
    // power cut cannot take back money spent.
    store().Save();
    onPurchase.Invoke();
    Activate();
}

void Transaction::Activate() {
    onActivation.Invoke();
}

}  // namespace game

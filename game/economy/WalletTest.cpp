#include "game/economy/WalletTest.h"

#include "game/economy/Transaction.h"
#include "game/economy/TransactionInteraction.h"
#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void WalletTest::Describe(platform::TypeBuilder<WalletTest>& type) {
    type.Field("wallet", &WalletTest::wallet)
        .Field("transaction", &WalletTest::transaction)
        .Field("amount", &WalletTest::amount)
        .Operation("Payment", &WalletTest::Payment);
}

void WalletTest::Payment() {
    // On the debug panel, which no scene object can be wired to, it pays from the player's
    // wallet into the zone the player stands in.
    Wallet* from = wallet.get();
    if (!from) {
        if (GameManager* manager = GameManager::instance.get())
            from = manager->playerWallet.get();
    }
    if (!from)
        return;
    Transaction* into = transaction.get();
    if (!into) {
        if (auto* payer = from->object().GetComponent<TransactionInteraction>())
            into = payer->transaction.get();
    }
    from->MakeTransaction(amount, into);
}

}  // namespace game

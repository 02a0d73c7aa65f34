#pragma once
// Shared set-up of the economy tests: wallets and purchase points made in code, switched on
// only once their designer values are set (as the content loader does), and a recording of a
// purchase point's notifications and events in the order they came.

#include <functional>
#include <string>
#include <vector>

#include "game/economy/Transaction.h"
#include "game/economy/Wallet.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace economy_test {

inline game::Wallet& MakeWallet(platform::World& world, const std::string& id, std::int64_t balance,
                                bool isPlayer = false,
                                const std::function<void(platform::SceneObject&)>& more = {}) {
    platform::SceneObject& object = world.CreateObject(id);
    object.SetActive(false);
    auto* wallet = object.AddComponent<game::Wallet>();
    wallet->walletID = id;
    wallet->balance = balance;
    wallet->isPlayerWallet = isPlayer;
    if (more)
        more(object);
    object.SetActive(true);
    return *wallet;
}

inline game::Transaction& MakeTransaction(platform::World& world, const std::string& id, int totalPrice,
                                          int amountPerPayment = 5, bool resetOnLoad = false) {
    platform::SceneObject& object = world.CreateObject(id);
    object.SetActive(false);
    object.SetTag("Transaction");
    auto* transaction = object.AddComponent<game::Transaction>();
    transaction->transactionID = id;
    transaction->totalPrice = totalPrice;
    transaction->amountPerPayment = amountPerPayment;
    transaction->resetOnLoad = resetOnLoad;
    object.SetActive(true);
    return *transaction;
}

// "payment", "purchase" and "activation", in the order they reach the listeners.
struct EventLog {
    explicit EventLog(game::Transaction& transaction) {
        transaction.OnTransaction.Subscribe([this] { seen.push_back("payment"); });
        transaction.onPurchase.AddListener([this] { seen.push_back("purchase"); });
        transaction.onActivation.AddListener([this] { seen.push_back("activation"); });
    }
    std::vector<std::string> seen;
};

}  // namespace economy_test

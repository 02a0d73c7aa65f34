#include "game/economy/ResetAllTransactions.h"

#include <string>
#include <string_view>
#include <vector>

#include "game/economy/Transaction.h"
#include "game/economy/Wallet.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/store/PersistentStore.h"

namespace game {

void ResetAllTransactions::Describe(platform::TypeBuilder<ResetAllTransactions>& type) {
    type.Field("transactionList", &ResetAllTransactions::transactionList)
        .Operation("ResetTransactions", &ResetAllTransactions::ResetTransactions)
        .Operation("ResetZeroReset", &ResetAllTransactions::ResetZeroReset);
}

void ResetAllTransactions::ResetTransactions() {
    // All of it or nothing reaches the disk: half a reset would leave zones unbought with their
    // money still spent, or the wallet emptied with the zones still bought.
    platform::PersistentStore::WriteGroup together(store());
    // Zones of other scenes (the base's, when this runs in a job) start over too: a point with
    // no stored keys is at its full price and unbought.
    std::vector<std::string> zoneKeys;
    for (const auto& [key, value] : store().All()) {
        const std::string_view name = key;
        if (name.ends_with(kRemainingSuffix) || name.ends_with(kStateSuffix))
            zoneKeys.push_back(key);
    }
    for (const std::string& key : zoneKeys)
        store().DeleteKey(key);
    for (const platform::Handle<Transaction>& point : transactionList) {
        if (Transaction* transaction = point.get())
            transaction->ResetTransaction();
    }
    store().SetInt("Player_level", 0);
    for (const char* worker : {"Worker1_level", "Worker2_level", "Worker3_level"})
        store().SetInt(worker, -1);
    // The running scene's player wallet is emptied as well, or its next payment would write
    // the old balance back over the reset.
    for (Wallet* wallet : world().FindAll<Wallet>()) {
        if (wallet->BalanceKey() == kPlayerBalanceKey) {
            wallet->balance = 0;
            wallet->SaveCurrentWallet();
        }
    }
    store().SetString(std::string(kPlayerBalanceKey), "0");
}

void ResetAllTransactions::ResetZeroReset() {
    store().SetInt("pastZero", 0);
}

}  // namespace game

#pragma once
// Money held by one owner, kept in the store as decimal text of a signed 64-bit integer under
// walletID + "_balance". Rewards come in through GetMoney, purchase zones are paid through
// MakeTransaction, and the upgrade panels take their price from `balance` and then call
// SaveCurrentWallet. The player's wallet also writes the money counter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Player;
class Transaction;

class Wallet : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Wallet";
    static void Describe(platform::TypeBuilder<Wallet>& type);

    // Where an unreadable stored balance is kept aside: key + this, then "_2", "_3", ...
    static constexpr std::string_view kUnreadableSuffix = "_unreadable";

    std::string walletID;
    std::int64_t balance = 0;  // the content's value counts only while nothing is stored
    bool isPlayerWallet = false;
    bool isReady = false;
    int totalEarned = 0;  // received through GetMoney since this scene's wallet started

    void CheckWallet();
    // Pays `amount` (cut to what the zone still asks) into `account`; true when paid.
    bool MakeTransaction(int amount, Transaction* account);
    void GetMoney(int amount);
    void SaveWallet();
    // For callers that changed `balance` themselves: stores it and refreshes the counter.
    void SaveCurrentWallet();

    std::string BalanceKey() const { return walletID + "_balance"; }
    // Money that arrived before the balance was loaded; it is added once it is.
    std::int64_t heldBeforeReady() const { return heldBeforeReady_; }

    // Decimal text of a signed 64-bit integer: an optional "-" and digits, nothing else.
    static std::optional<std::int64_t> ParseBalance(std::string_view text);
    // The exact balance: a "-" when negative, then the digits; no grouping, no suffix.
    static std::string FormatBigNumber(std::int64_t number);

protected:
    void OnFirstActive() override;

private:
    void UpdatePlayerWallet();
    // Adds to the balance unless the sum would leave the 64-bit range; false when refused.
    bool Credit(std::int64_t amount);
    void KeepUnreadableAside(const std::string& key);

    platform::Handle<Player> player;
    std::int64_t heldBeforeReady_ = 0;
};

}  // namespace game

/*
 * Loads, changes and stores one balance. OnFirstActive reads the stored value, then credits the
 * money that GetMoney held back while isReady was false; later GetMoney calls credit, save and
 * refresh the counter at once. Income passes through Credit, which refuses overflow, while
 * payments go through MakeTransaction, which leaves the transfer to the Transaction.
 * UpdatePlayerWallet does not test isPlayerWallet itself, so its callers must.
 */
#include "game/economy/Wallet.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "game/economy/Transaction.h"
#include "game/flow/GameManager.h"
#include "game/painting/Player.h"
#include "game/services/Essentials.h"
#include "game/ui/UICollectiblesHandler.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/Text.h"

namespace game {

// The bounds on balance are part of the field description; CheckWallet assigns a stored number
// without testing it against them.
void Wallet::Describe(platform::TypeBuilder<Wallet>& type) {
    type.Field("walletID", &Wallet::walletID)
        .Field("balance", &Wallet::balance, 0, 1000000000000000)
        .Field("isPlayerWallet", &Wallet::isPlayerWallet)
        .Operation("CheckWallet", &Wallet::CheckWallet)
        .Operation("GetMoney", &Wallet::GetMoney)
        .Operation("SaveWallet", &Wallet::SaveWallet)
        .Operation("SaveCurrentWallet", &Wallet::SaveCurrentWallet);
}

std::optional<std::int64_t> Wallet::ParseBalance(std::string_view text) {
    // from_chars takes a leading "-" but no "+", no spaces and no grouping, as the key's format.
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // All the text must be used up: "12a" stops at the a and is rejected, and 9223372036854775808
    // is rejected as one past the largest 64-bit value.
    if (error != std::errc() || stop != end || text.empty())
        return std::nullopt;
    return value;
}

std::string Wallet::FormatBigNumber(std::int64_t number) {
    return std::to_string(number);
}

void Wallet::OnFirstActive() {
    // Loading comes before the held money is credited, since a stored balance overwrites `balance`
    // and would wipe out the credit.
    CheckWallet();
    isReady = true;
    if (isPlayerWallet)
        player = object().GetComponent<Player>();
    totalEarned = 0;
    if (heldBeforeReady_ != 0) {
        const std::int64_t held = heldBeforeReady_;
        heldBeforeReady_ = 0;
        if (Credit(held)) {
            // held is a 64-bit sum of int amounts, so it is clamped to fit the int total.
            totalEarned = static_cast<int>(std::clamp<std::int64_t>(held, std::numeric_limits<int>::min(),
                                                                    std::numeric_limits<int>::max()));
            SaveWallet();
            if (isPlayerWallet)
                UpdatePlayerWallet();
        }
    }
}

void Wallet::CheckWallet() {
    const std::string key = BalanceKey();
    platform::PersistentStore& saved = store();
    const auto stored = saved.All().find(key);
    // With no stored entry, the balance set in the content stands and nothing is written.
    if (stored != saved.All().end()) {
        const platform::PersistentStore::Value& value = stored->second;
        std::optional<std::int64_t> parsed;
        if (const auto* text = std::get_if<std::string>(&value))
            parsed = ParseBalance(*text);
        else if (const auto* number = std::get_if<std::int64_t>(&value))
            parsed = *number;  // a whole number set by hand is still exact money
        if (parsed) {
            balance = *parsed;
        } else {
            KeepUnreadableAside(key);
            SaveWallet();  // the key holds readable money again from here on
        }
    }
    if (isPlayerWallet)
        UpdatePlayerWallet();
}

void Wallet::KeepUnreadableAside(const std::string& key) {
    platform::PersistentStore& saved = store();
    const platform::PersistentStore::Value value = saved.All().at(key);
    std::string aside = key + std::string(kUnreadableSuffix);
    // A free key is searched for so that a value kept aside earlier is not overwritten.
    for (int n = 2; saved.HasKey(aside); ++n)
        aside = key + std::string(kUnreadableSuffix) + "_" + std::to_string(n);
    std::string shown;
    if (const auto* text = std::get_if<std::string>(&value)) {
        saved.SetString(aside, *text);
        shown = "\"" + *text + "\"";
    } else {
        // CheckWallet accepts any whole number, so a non-text value arriving here is taken to be a
        // double; std::get throws on another type.
        const double number = std::get<double>(value);
        saved.SetFloat(aside, number);
        shown = "the fraction " + std::to_string(number);
    }
    platform::Log::Error("[economy] the stored balance under \"" + key +
                         "\" is not a whole number of money: " + shown + "; kept it under \"" + aside +
                         "\" and started from " + FormatBigNumber(balance));
}

bool Wallet::Credit(std::int64_t amount) {
    std::int64_t sum = 0;
    // The sum goes to a separate variable, so a refused amount leaves `balance` as it was.
    if (__builtin_add_overflow(balance, amount, &sum)) {
        platform::Log::Error("[economy] " + walletID + " cannot take " + std::to_string(amount) +
                             ": its balance " + FormatBigNumber(balance) + " would leave the 64-bit range");
        return false;
    }
    balance = sum;
    return true;
}

bool Wallet::MakeTransaction(int amount, Transaction* account) {
    if (!account || account->remainingPrice <= 0 || account->state == TransactionState::PURCHASED)
        return false;
    // A payment of nothing or less would hand the zone's money to the wallet.
    if (amount <= 0)
        return false;
    // With an instalment of 10 and 3 left to pay, a balance of 12 passes and pays 3, while a
    // balance of 5 is refused.
    if (balance < amount) {
        if (isPlayerWallet) {
            if (Player* painter = player.get();
                painter && painter->DisplayStatusMessage("Not enough money", false))
                Essentials::Vibrate(HapticTypes::Failure);
        }
        return false;
    }
    // The balance test above uses the instalment asked for, before this cut.
    if (account->remainingPrice < amount)
        amount = account->remainingPrice;
    // `balance` is not reduced in this method: TakePayment receives the wallet along with the cut
    // amount.
    account->TakePayment(amount, *this);
    if (GameManager* manager = GameManager::instance.get(); manager && manager->debugMode) {
        platform::Log::Info(walletID + " paid " + std::to_string(amount) + " to " + account->transactionID);
    }
    Essentials::Vibrate(HapticTypes::Selection);
    if (isPlayerWallet)
        UpdatePlayerWallet();
    return true;
}

void Wallet::GetMoney(int amount) {
    if (!isReady) {
        // Kept until the balance is loaded rather than dropped.
        std::int64_t held = 0;
        if (__builtin_add_overflow(heldBeforeReady_, std::int64_t{amount}, &held)) {
            platform::Log::Error("[economy] " + walletID + " cannot hold " + std::to_string(amount) +
                                 " more before it is ready");
            return;
        }
        heldBeforeReady_ = held;
        return;
    }
    // A refused credit ends here, so neither totalEarned nor the store records money the balance
    // did not take.
    if (!Credit(amount))
        return;
    int earned = 0;
    // An overflowing total sticks at the int limit on the side of the amount's sign: 2147483000 +
    // 1000 becomes 2147483647. The balance, being 64-bit, still takes the full amount.
    totalEarned = __builtin_add_overflow(totalEarned, amount, &earned)
                      ? (amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min())
                      : earned;
    SaveWallet();
    if (isPlayerWallet)
        UpdatePlayerWallet();
}

void Wallet::SaveWallet() {
    store().SetString(BalanceKey(), FormatBigNumber(balance));
}

void Wallet::SaveCurrentWallet() {
    SaveWallet();
    if (isPlayerWallet)
        UpdatePlayerWallet();
}

void Wallet::UpdatePlayerWallet() {
    UICollectiblesHandler* money = UICollectiblesHandler::instance.get();
    if (!money)
        return;
    if (platform::Text* label = money->currencyText.get())
        label->text = FormatBigNumber(balance);
}

}  // namespace game

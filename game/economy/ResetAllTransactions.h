#pragma once
// Starting over: every listed purchase point back to its full price, the player's painter back
// to its first level, the workers unhired and the player's wallet emptied. It shows from the
// next load on; the debug panel's buttons call it.

#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Transaction;

class ResetAllTransactions : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ResetAllTransactions";
    static void Describe(platform::TypeBuilder<ResetAllTransactions>& type);

    static constexpr std::string_view kPlayerBalanceKey = "PLAYER_balance";
    static constexpr std::string_view kRemainingSuffix = "_remainingPrice";
    static constexpr std::string_view kStateSuffix = "_state";

    std::vector<platform::Handle<Transaction>> transactionList;

    void ResetTransactions();
    void ResetZeroReset();
};

}  // namespace game

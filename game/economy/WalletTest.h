#pragma once
// A testing aid: one button pays `amount` from a wallet into a purchase point (by default the
// player's wallet, into the zone the player stands in).

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Transaction;
class Wallet;

class WalletTest : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "WalletTest";
    static void Describe(platform::TypeBuilder<WalletTest>& type);

    platform::Handle<Wallet> wallet;
    platform::Handle<Transaction> transaction;
    int amount = 0;

    void Payment();
};

}  // namespace game

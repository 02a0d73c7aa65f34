#pragma once
// The paying side of purchase zones, on the player's painter: while it stands in a zone's
// trigger it pays one instalment after another from its wallet, at most one per frame and one
// per 0.03 s, throwing a coin to the zone for each. Leaving the zone, or the zone being
// switched off, stops the payments; money paid stays paid.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Transaction;
class Wallet;

class TransactionInteraction : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TransactionInteraction";
    static void Describe(platform::TypeBuilder<TransactionInteraction>& type);

    static constexpr float kPauseSeconds = 0.03f;
    static constexpr float kCoinRise = 0.8f;
    static constexpr float kCoinSeconds = 0.3f;

    platform::Handle<Wallet> wallet;
    platform::Handle<Transaction> transaction;  // the zone stood in, or none
    bool coinFlyAnimation = false;
    platform::TemplateRef coinTemplate;

    bool canMakeTransaction() const { return canMakeTransaction_; }

protected:
    void OnFirstActive() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerLeave(platform::Collider& other) override;

private:
    void EnableTransactions();
    void CoinFly(const glm::vec3& from, const glm::vec3& to);

    bool canMakeTransaction_ = false;
};

}  // namespace game

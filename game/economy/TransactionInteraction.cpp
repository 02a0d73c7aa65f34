/*
 * Pays the current zone from the wallet, one instalment at a time. Trigger enter and leave set and
 * clear `transaction`, OnPhysicsStep also drops a zone that went inactive, and OnFrame asks the
 * wallet to pay whenever canMakeTransaction_ is set. A successful payment clears that flag until
 * the delayed EnableTransactions sets it again.
 */
#include "game/economy/TransactionInteraction.h"

#include <glm/gtc/quaternion.hpp>

#include "game/economy/Transaction.h"
#include "game/economy/Wallet.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kCoinTiltDegrees = 120.0f;

// The purchase point of a zone's collider: a "Transaction"-tagged object with a Transaction.
Transaction* ZoneOf(platform::Collider& other) {
    platform::SceneObject& zone = other.object();
    return zone.CompareTag("Transaction") ? zone.GetComponent<Transaction>() : nullptr;
}

}  // namespace

void TransactionInteraction::Describe(platform::TypeBuilder<TransactionInteraction>& type) {
    type.Field("wallet", &TransactionInteraction::wallet)
        .Field("coinFlyAnimation", &TransactionInteraction::coinFlyAnimation)
        .Field("coinTemplate", &TransactionInteraction::coinTemplate)
        .Operation("EnableTransactions", &TransactionInteraction::EnableTransactions);
}

void TransactionInteraction::OnFirstActive() {
    canMakeTransaction_ = true;
}

// With overlapping zones the last one entered replaces the earlier one as the target.
void TransactionInteraction::OnTriggerEnter(platform::Collider& other) {
    if (Transaction* zone = ZoneOf(other))
        transaction = zone;
}

void TransactionInteraction::OnTriggerLeave(platform::Collider& other) {
    // Leaving another zone does not stop the payments to the current one.
    if (Transaction* zone = ZoneOf(other); zone && transaction == zone)
        transaction = nullptr;
}

void TransactionInteraction::OnPhysicsStep() {
    // A switched-off zone sends no leave.
    if (transaction && !transaction->object().activeInHierarchy())
        transaction = nullptr;
}

void TransactionInteraction::OnFrame() {
    Wallet* from = wallet.get();
    Transaction* zone = transaction.get();
    if (!canMakeTransaction_ || !from || !zone)
        return;
    // A refused payment leaves the flag set, so the next frame asks again with no pause.
    if (!from->MakeTransaction(zone->amountPerPayment, zone))
        return;
    canMakeTransaction_ = false;
    // The string is the operation name registered in Describe; change both together.
    Invoke("EnableTransactions", kPauseSeconds);
    if (coinFlyAnimation)
        CoinFly(object().position() + kCoinRise * kUp, zone->object().position());
}

void TransactionInteraction::EnableTransactions() {
    canMakeTransaction_ = true;
}

void TransactionInteraction::CoinFly(const glm::vec3& from, const glm::vec3& to) {
    if (!coinTemplate)
        return;
    const glm::quat tilt = glm::angleAxis(glm::radians(kCoinTiltDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
    platform::SceneObject* coin = world().Instantiate(coinTemplate, from, tilt);
    if (!coin)
        return;
    // Both sizes are factors of the template's own scale, so it is read before the first change: a
    // scale of 1 starts at 1.6 and shrinks to 0.8 during the flight.
    const glm::vec3 scale = coin->localScale();
    coin->SetLocalScale(scale * 1.6f);
    platform::Tweens& tweens = engine().tweens();
    tweens.ScaleTo(*coin, scale * 0.8f, kCoinSeconds);
    // Move and shrink share kCoinSeconds, so the coin is at its smallest when the finished move
    // destroys it.
    tweens.MoveTo(*coin, to, kCoinSeconds).SetEase(platform::Ease::OutCubic).SetDestroyOnComplete();
}

}  // namespace game

#pragma once
// The remaining price shown over a purchase zone: it counts down with every instalment and
// hides once the zone is paid (a zone bought in an earlier run never shows it).

#include <string_view>

#include "game/economy/Transaction.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class TransactionCanvas : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TransactionCanvas";
    static void Describe(platform::TypeBuilder<TransactionCanvas>& type);

    platform::Handle<Transaction> transaction;
    platform::Handle<platform::SceneObject> canvasObject;
    platform::Handle<platform::Text> transactionAmountText;

    void UpdateCanvas();

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    void Ready();

    // Ids in the transaction's own events; dropped by hand, since the transaction may be gone
    // first (its events with it).
    TransactionNotifications::Id readyId_ = 0;
    TransactionNotifications::Id updateId_ = 0;
};

}  // namespace game

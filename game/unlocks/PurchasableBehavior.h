#pragma once
// A purchase zone's generic outcome: it switches on what the zone offers and greets the
// purchase with a message from the content.

#include <string>
#include <string_view>

#include "game/unlocks/PurchaseOutcome.h"

namespace game {

class PurchasableBehavior : public PurchaseOutcome {
public:
    static constexpr std::string_view kTypeName = "PurchasableBehavior";
    static void Describe(platform::TypeBuilder<PurchasableBehavior>& type);

    platform::Handle<platform::SceneObject> upgradeArea;
    std::string completedMessage;

    void Activate();
    void PurchaseCompleted();
};

}  // namespace game

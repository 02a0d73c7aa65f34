#pragma once
// Enlarging the base: the old base gives way to the larger one, whose colliders stay off for
// a moment so that nothing standing where they appear is thrown about.

#include <string_view>
#include <vector>

#include "game/unlocks/PurchaseOutcome.h"

namespace game {

class UpgradeBaseBehavior : public PurchaseOutcome {
public:
    static constexpr std::string_view kTypeName = "UpgradeBaseBehavior";
    static void Describe(platform::TypeBuilder<UpgradeBaseBehavior>& type);

    static constexpr float kCollidersDelay = 0.2f;

    platform::Handle<platform::SceneObject> upgradeArea;
    platform::Handle<platform::SceneObject> currentArea;

    void Activate();
    void PurchaseCompleted();

private:
    void EnableBaseColliders();

    std::vector<platform::Handle<platform::Collider>> colliders;
};

}  // namespace game

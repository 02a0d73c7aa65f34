#pragma once
// What every purchase zone's outcome shares: the zone that was paid into goes away and what it
// unlocks comes on (at the purchase and again at every load of the bought zone), and the
// moment of purchase is celebrated with a floating message, maybe a vibration, and a pop of
// the unlocked object from a third of its size.

#include <optional>
#include <string_view>

#include "game/services/HapticTypes.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class PurchaseOutcome : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PurchaseOutcome";
    static void Describe(platform::TypeBuilder<PurchaseOutcome>& type);

    static constexpr float kPopScale = 0.3f;
    static constexpr float kPopTime = 0.2f;
    static constexpr float kMessageHeight = 1.0f;

    platform::Handle<platform::SceneObject> ownArea;
    platform::Handle<platform::Collider> ownCollider;

protected:
    // The zone off, its collider disabled, `unlocked` on.
    void SwapZone(platform::SceneObject* unlocked);
    // The message above this component's object, the vibration, the pop of `pop`; then the store
    // is synced to the disk (a durable commit), so an outcome stores what it unlocks before this.
    void Celebrate(std::string_view message, std::optional<HapticTypes> haptic, platform::SceneObject* pop);
};

}  // namespace game

#pragma once
// An upgrade station: walking in zooms the camera onto it, freezes the painter and, after a
// moment, opens its offer panel; Exit closes it, hands control back and re-arms the station
// after a grace period in which the painter can walk off.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class UpgradeAreaBehavior : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UpgradeAreaBehavior";
    static void Describe(platform::TypeBuilder<UpgradeAreaBehavior>& type);

    static constexpr float kOpenDelaySeconds = 0.3f;

    bool canInteract = true;
    platform::Handle<platform::SceneObject> zoomPoint;
    platform::Handle<platform::SceneObject> offerPanel;

    void Interact();
    void Exit(float time);
    void EnableInteraction();

private:
    void OpenPanel();
};

}  // namespace game

#pragma once
// The painter's side of interactable areas: it sets the areas it stands in off, step after step,
// and closes an open upgrade station it walks out of.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Player;

class AreaInteraction : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AreaInteraction";
    static void Describe(platform::TypeBuilder<AreaInteraction>& type);

    static constexpr float kExitGraceSeconds = 0.2f;

    bool isPlayer = false;  // found when first active

protected:
    void OnFirstActive() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerLeave(platform::Collider& other) override;

private:
    void Touch(platform::Collider& other);

    platform::Handle<Player> player;
};

}  // namespace game

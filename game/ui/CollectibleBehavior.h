#pragma once
// A pick-up in the world: collected once, it bursts, grows away and sends a coin icon to the
// money counter.

#include <string_view>

#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class CollectibleBehavior : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CollectibleBehavior";
    static void Describe(platform::TypeBuilder<CollectibleBehavior>& type);

    static constexpr float kVanishSeconds = 0.2f;

    platform::TemplateRef deathParticle;
    bool isCollected = false;
    float rotateSpeed = 0.0f;  // declared for designers; the pick-up does not turn by itself
    int currencyValue = 0;     // declared for designers; collecting pays nothing by itself

    void Collect();

protected:
    void OnFirstActive() override;

private:
    platform::Handle<platform::Camera> cam;
};

}  // namespace game

/*
 * Collecting starts the particle, a tween that grows and then destroys the object, the icon on its
 * way to the money counter and a vibration. The object outlives Collect by kVanishSeconds, and
 * isCollected turns away a second call in that time.
 */
#include "game/ui/CollectibleBehavior.h"

#include "game/services/Essentials.h"
#include "game/ui/UICollectiblesHandler.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}

void CollectibleBehavior::Describe(platform::TypeBuilder<CollectibleBehavior>& type) {
    type.Field("deathParticle", &CollectibleBehavior::deathParticle)
        .Field("rotateSpeed", &CollectibleBehavior::rotateSpeed, -100000.0f, 100000.0f)
        .Field("currencyValue", &CollectibleBehavior::currencyValue, 0, 1000000000)
        .Operation("Collect", &CollectibleBehavior::Collect);
}

void CollectibleBehavior::OnFirstActive() {
    cam = platform::Camera::Main(world());
}

void CollectibleBehavior::Collect() {
    if (isCollected)
        return;
    isCollected = true;
    platform::SceneObject& self = object();
    if (deathParticle)
        world().Instantiate(deathParticle, self.position(), kNoRotation);
    // The growth is relative and takes x for all three axes: a scale of 2 ends at 3, and an uneven
    // scale ends up even.
    const float s = self.localScale().x;
    engine()
        .tweens()
        .ScaleTo(self, glm::vec3(1.5f * s), kVanishSeconds)
        .SetEase(platform::Ease::OutSine)
        .SetDestroyOnComplete();
    if (!cam)
        cam = platform::Camera::Main(world());  // collected before its first frame
    // Without a handler or a camera no icon is made, but the pick-up still vanishes and the
    // vibration call still runs.
    if (UICollectiblesHandler* money = UICollectiblesHandler::instance.get()) {
        if (cam)
            money->CreateUICollectible(cam->WorldToScreenPoint(self.position()));
    }
    Essentials::Vibrate(HapticTypes::RigidImpact);
}

}  // namespace game

#include "game/ui/MessageWorld.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/pool/ObjectPool.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace game {

void MessageWorld::Describe(platform::TypeBuilder<MessageWorld>& type) {
    type.Field("messageText", &MessageWorld::messageText).Field("scale", &MessageWorld::scale, 0.0f, 1000.0f);
}

void MessageWorld::OnCreated() {
    // Pooled copies show one message after another: room made once keeps them from growing it.
    if (messageText)
        messageText->text.reserve(kMessageRoom);
}

void MessageWorld::SetMessage(const std::string& message, const glm::vec3& moveTo, float size, float life,
                              float moveTime, float scaleInTime, float scaleOutTime, bool lookAtCamera) {
    scale = size;
    if (messageText)
        messageText->text = message;

    platform::SceneObject& self = object();
    platform::Tweens& tweens = engine().tweens();
    self.SetLocalScale(glm::vec3(0.0f));
    tweens.ScaleTo(self, glm::vec3(size), scaleInTime);
    tweens.ScaleTo(self, glm::vec3(0.0f), scaleOutTime)
        .SetDelay(std::max(life - scaleInTime, 0.0f))
        .SetEase(platform::Ease::InQuad)
        // The tween runs only while the object lives, so the object is safe to hold; a plain
        // pointer fits in the callback without a heap copy, where a handle does not.
        .OnComplete([owner = &self] {
            if (MessageWorld* shown = owner->GetComponent<MessageWorld>())
                shown->Die();
        });
    tweens.MoveTo(self, self.position() + moveTo, moveTime).SetEase(platform::Ease::InSine);
    lookAtCam = lookAtCamera;
}

void MessageWorld::OnAfterFrame() {
    // Every world message turns to the camera, whatever it was asked, so it can always be read.
    const platform::Camera* camera = platform::Camera::Main(world());
    if (!camera)
        return;
    const glm::vec3 away = object().position() - camera->object().position();
    object().SetRotation(platform::math::LookRotation(away, platform::math::kUp));
}

void MessageWorld::Die() {
    if (updateCoinLastPoint) {
        if (GameManager* manager = GameManager::instance.get())
            manager->lastCoinMessagePoint = object().position();
    }
    // A message from the pool goes back to it (the copy is the template's root; the text may
    // sit below it).
    if (!engine().pool().Recycle(*object().root()))
        world().Destroy(&object());
}

}  // namespace game

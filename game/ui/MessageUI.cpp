/*
 * Places a screen message, sets its text and starts its tweens together: grow in, shrink out and,
 * if there is a RectTransform, the move. The shrink tween also destroys the object, so one
 * SetMessage call covers the message's whole life.
 */
#include "game/ui/MessageUI.h"

#include <algorithm>

#include "game/ui/UiMotion.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void MessageUI::Describe(platform::TypeBuilder<MessageUI>& type) {
    type.Field("messageText", &MessageUI::messageText).Field("scale", &MessageUI::scale, 0.0f, 1000.0f);
}

void MessageUI::SetMessage(const glm::vec3& position, const std::string& message, const glm::vec3& moveTo,
                           float size, float life, float moveTime, float scaleInTime, float scaleOutTime) {
    platform::SceneObject& self = object();
    platform::RectTransform* rect = self.GetComponent<platform::RectTransform>();
    if (rect)
        rect->anchoredPosition = {position.x, position.y};
    scale = size;
    if (messageText)
        messageText->text = message;

    platform::Tweens& tweens = engine().tweens();
    self.SetLocalScale(glm::vec3(0.0f));
    tweens.ScaleTo(self, glm::vec3(size), scaleInTime);
    // The delay counts from this call, not from the end of the growth: life 2, scaleInTime 0.3 and
    // scaleOutTime 0.2 start the shrink at 1.7 s and remove the message at 1.9 s. A life below
    // scaleInTime gives a delay of zero.
    tweens.ScaleTo(self, glm::vec3(0.0f), scaleOutTime)
        .SetDelay(std::max(life - scaleInTime, 0.0f))
        .SetEase(platform::Ease::InQuad)
        .SetDestroyOnComplete();
    if (rect)
        ui_motion::AnchorTo(tweens, *rect, {moveTo.x, moveTo.y}, moveTime).SetEase(platform::Ease::InSine);
}

}  // namespace game

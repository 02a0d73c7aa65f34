/*
 * Runs a label's remaining life as two scale tweens, the second of which destroys it.
 */
#include "game/ui/PopText.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace game {

void PopText(platform::Tweens& tweens, platform::SceneObject& label, float shrinkAfterSeconds) {
    // Read before the label is shrunk, or the growth would end at a tenth of the size.
    const glm::vec3 fullSize = label.localScale();
    label.SetLocalScale(0.1f * fullSize);
    tweens.ScaleTo(label, fullSize, 0.3f);
    tweens.ScaleTo(label, glm::vec3(0.0f), 0.2f)
        .SetDelay(shrinkAfterSeconds)
        .SetEase(platform::Ease::InQuad)
        .SetDestroyOnComplete();
}

}  // namespace game

/*
 * Fills a row of stars by giving each a delayed pulse whose completion swaps the sprite. FillStars
 * begins at the first star on every call; OnFirstActive calls it only for a positive fillOnStart.
 */
#include "game/ui/StarsManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Widgets.h"

namespace game {

void StarsManager::Describe(platform::TypeBuilder<StarsManager>& type) {
    type.Field("filledStar", &StarsManager::filledStar)
        .Field("starImages", &StarsManager::starImages)
        .Field("fillOnStart", &StarsManager::fillOnStart, 0, 1000)
        .Operation("FillStars", &StarsManager::FillStars);
}

void StarsManager::OnFirstActive() {
    if (fillOnStart > 0)
        FillStars(fillOnStart);
}

void StarsManager::FillStars(int count) {
    // More stars than the row holds fill the whole row.
    const int n = std::min(count, static_cast<int>(starImages.size()));
    // Star i waits i * 0.2 s and pulses for 0.4 s, so neighbours overlap: the star at index 2
    // starts at 0.4 s and is filled at 0.8 s. A count of zero or less fills nothing.
    for (int i = 0; i < n; ++i) {
        platform::Handle<platform::Image> star = starImages[static_cast<std::size_t>(i)];
        if (!star)
            continue;
        platform::SceneObject& starObject = star->object();
        // The callback owns this copy and a handle to the image, so it does not touch this
        // component when it runs later.
        const std::string sprite = filledStar;
        engine()
            .tweens()
            .ScaleTo(starObject, starObject.localScale() * kPulseScale, kPulseTime)
            .SetDelay(static_cast<float>(i) * kPulseTime)
            .SetLoops(2, platform::LoopType::PingPong)
            .OnComplete([star, sprite] {
                if (platform::Image* image = star.get())
                    image->sprite = sprite;
            });
    }
}

}  // namespace game

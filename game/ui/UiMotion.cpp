/*
 * Moves rectangles by tweening a single number toward 1 and writing the matching blend of two end
 * points at each step. A heap-allocated Path carries the rectangle and both points, and the getter
 * and setter lambdas share ownership of it, so it outlives the call that created it.
 */
#include "game/ui/UiMotion.h"

#include <memory>

#include <glm/common.hpp>

#include "platform/core/Object.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace game::ui_motion {

namespace {
// One eased progress 0..1 drives both axes; the start is read when the tween starts.
struct Path {
    platform::Handle<platform::RectTransform> rect;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    float progress = 0.0f;
};
}  // namespace

platform::TweenHandle AnchorTo(platform::Tweens& tweens, platform::RectTransform& rect, glm::vec2 target,
                               float duration) {
    auto path = std::make_shared<Path>(Path{&rect, rect.anchoredPosition, target, 0.0f});
    return tweens.FloatTo(
        rect.object(),
        [path] {
            // The getter captures the start as a side effect: from (0, 0) to (100, 40), t = 0.5
            // then gives (50, 20).
            if (path->rect)
                path->from = path->rect->anchoredPosition;
            return 0.0f;
        },
        [path](float t) {
            // The handle is tested at each step because the Path can outlive the rectangle.
            // glm::mix does not clamp, so an ease that overshoots 1 carries the rectangle past
            // `to`.
            if (path->rect)
                path->rect->anchoredPosition = glm::mix(path->from, path->to, t);
        },
        1.0f, duration);
}

platform::TweenHandle ScreenMove(platform::Tweens& tweens, platform::RectTransform& rect, glm::vec2 from,
                                 glm::vec2 to, float duration) {
    auto path = std::make_shared<Path>(Path{&rect, from, to, 0.0f});
    return tweens.FloatTo(
        rect.object(), [path] { return path->progress; },
        [path](float t) {
            path->progress = t;
            if (path->rect)
                path->rect->SetScreenPosition(glm::mix(path->from, path->to, t));
        },
        1.0f, duration);
}

}  // namespace game::ui_motion

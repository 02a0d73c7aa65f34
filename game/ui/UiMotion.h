#pragma once
// Moving interface rectangles: where a rectangle's pivot is on the screen, and tweens on top of
// the engine's float tweens (an anchored position eased to a place in the parent, a rectangle
// carried across the screen in pixels). The tweens stop with the rectangle's object.

#include <glm/vec2.hpp>

#include "platform/tween/Tweens.h"

namespace platform {
class RectTransform;
}

namespace game::ui_motion {

// The pivot's screen point in pixels, as laid out now.
glm::vec2 ScreenPivot(const platform::RectTransform& rect);

// From the anchored position it has when the tween starts (after any delay) to `target`.
platform::TweenHandle AnchorTo(platform::Tweens& tweens, platform::RectTransform& rect, glm::vec2 target,
                               float duration);
// The rectangle's pivot from screen point `from` to screen point `to`, in pixels.
platform::TweenHandle ScreenMove(platform::Tweens& tweens, platform::RectTransform& rect, glm::vec2 from,
                                 glm::vec2 to, float duration);

}  // namespace game::ui_motion

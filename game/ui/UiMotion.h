#pragma once
// Tweens of interface rectangles, on top of the engine's float tweens: an anchored position
// eased to a place in the parent, and a rectangle carried across the screen in pixels. Both
// stop with the rectangle's object.

#include <glm/vec2.hpp>

#include "platform/tween/Tweens.h"

namespace platform {
class RectTransform;
}

namespace game::ui_motion {

// From the anchored position it has when the tween starts (after any delay) to `target`.
platform::TweenHandle AnchorTo(platform::Tweens& tweens, platform::RectTransform& rect, glm::vec2 target,
                               float duration);
// The rectangle's pivot from screen point `from` to screen point `to`, in pixels.
platform::TweenHandle ScreenMove(platform::Tweens& tweens, platform::RectTransform& rect, glm::vec2 from,
                                 glm::vec2 to, float duration);

}  // namespace game::ui_motion

#pragma once
// A full-screen fade on the tween set: the alpha of an image's colour goes from one value to
// another over a period of scaled time while its RGB (the fade colour) stays. The frame the
// fade starts in shows the start alpha exactly, the frame that reaches the period the end alpha
// exactly. The canvas object is switched on for the fade; a fade that ends clear switches it
// off again, one that ends covered leaves it on (the screen stays covered).

#include <functional>

#include "platform/tween/Tweens.h"

namespace platform {

class Image;

struct ScreenFadeSpec {
    float fromAlpha = 0.0f;
    float toAlpha = 1.0f;
    float seconds = 0.7f;
};

// `done` runs when the end alpha is shown (not if the canvas object goes first).
TweenHandle FadeScreen(Tweens& tweens, SceneObject& canvas, Image& image, const ScreenFadeSpec& spec,
                       std::function<void()> done = {});

}  // namespace platform

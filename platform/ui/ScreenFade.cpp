/*
 * Fades an image through a FadeTo tween owned by the canvas object, with handles guarding against
 * either being destroyed.
 */
#include "platform/ui/ScreenFade.h"

#include "platform/ui/Widgets.h"

namespace platform {

TweenHandle FadeScreen(Tweens& tweens, SceneObject& canvas, Image& image, const ScreenFadeSpec& spec,
                       std::function<void()> done) {
    // Set before the tween exists, because its start value is read back through the getter.
    image.color.w = spec.fromAlpha;
    canvas.SetActive(true);
    Handle<Image> target(&image);
    Handle<SceneObject> canvasHandle(&canvas);
    const bool endsClear = spec.toAlpha <= 0.0f;
    return tweens
        .FadeTo(
            canvas, [target] { return target ? target->color.w : 0.0f; },
            [target](float alpha) {
                if (target)
                    target->color.w = alpha;
            },
            spec.toAlpha, spec.seconds)
        .OnComplete([canvasHandle, endsClear, done = std::move(done)] {
            if (endsClear && canvasHandle)
                canvasHandle->SetActive(false);
            // Runs after the switch-off, so the callback can turn the canvas on again.
            if (done)
                done();
        });
}

}  // namespace platform

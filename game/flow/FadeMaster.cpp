/*
 * Runs one screen fade at a time through platform::FadeScreen. FadeOut and FadeIn differ only in
 * the alpha range given to Fade, which holds busy_ until the completion callback clears it.
 */
#include "game/flow/FadeMaster.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/ScreenFade.h"

namespace game {

void FadeMaster::Describe(platform::TypeBuilder<FadeMaster>& type) {
    type.Field("fadeCanvas", &FadeMaster::fadeCanvas)
        .Field("fadeImage", &FadeMaster::fadeImage)
        .Operation("FadeOut", &FadeMaster::FadeOut)
        .Operation("FadeIn", &FadeMaster::FadeIn);
}

void FadeMaster::OnCreated() {
    instance = this;
}

void FadeMaster::FadeOut() {
    Fade(0.0f, 1.0f);
}

void FadeMaster::FadeIn() {
    Fade(1.0f, 0.0f);
}

void FadeMaster::Fade(float fromAlpha, float toAlpha) {
    if (busy_)
        return;
    platform::SceneObject* canvas = fadeCanvas.get();
    platform::Image* image = fadeImage.get();
    if (!canvas || !image) {
        platform::Log::Warning("[flow] " + object().name() + " has no fade canvas or image; no fade");
        return;
    }
    // Set after the checks above: set earlier, a missing canvas would leave it true and block
    // later fades.
    busy_ = true;
    // The callback holds a handle, not `this`, because the component may be destroyed before the
    // fade ends.
    platform::Handle<FadeMaster> self(this);
    platform::FadeScreen(engine().tweens(), *canvas, *image, {fromAlpha, toAlpha, kPeriod}, [self] {
        if (FadeMaster* fade = self.get())
            fade->busy_ = false;
    });
}

}  // namespace game

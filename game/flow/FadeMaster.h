#pragma once
// The scene's full-screen fade: out to a solid colour or in from it, over 0.7 s of scaled
// time. A call while a fade runs is ignored.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Widgets.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class FadeMaster : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "FadeMaster";
    static void Describe(platform::TypeBuilder<FadeMaster>& type);

    static constexpr float kPeriod = 0.7f;

    // The newest fade wins; each scene brings its own.
    static inline platform::Handle<FadeMaster> instance;

    platform::Handle<platform::SceneObject> fadeCanvas;
    platform::Handle<platform::Image> fadeImage;

    // To the image's colour (alpha 0 -> 1); the screen stays covered until the scene changes.
    void FadeOut();
    // From it (alpha 1 -> 0); the canvas goes off at the end.
    void FadeIn();
    bool busy() const { return busy_; }

protected:
    void OnCreated() override;

private:
    void Fade(float fromAlpha, float toAlpha);

    bool busy_ = false;
};

}  // namespace game

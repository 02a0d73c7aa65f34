#pragma once
// A label (or any element) that breathes: its scale swings between two factors of its own size
// without end, to draw the eye ("tap to start").

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class WavingText : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "WavingText";
    static void Describe(platform::TypeBuilder<WavingText>& type);

    float period = 0.6f;  // seconds of one swing
    platform::Ease tweenType = platform::Ease::InOutSine;
    float beginScale = 1.0f;
    float endScale = 1.1f;

protected:
    void OnFirstActive() override;
};

}  // namespace game

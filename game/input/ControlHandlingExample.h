#pragma once
// A horizontal drag control: each frame the drag since the last one moves xAmount, scaled to
// a 1080-pixel-wide reference screen. (It moves the opposite way to the finger.)

#include <string_view>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class ControlHandlingExample : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ControlHandlingExample";
    static void Describe(platform::TypeBuilder<ControlHandlingExample>& type);

    bool isActive = true;
    float xDragAmount = 0.0f;
    float sensitivity = 0.02f;
    float sceenCoef = 1.0f;
    float xAmount = 0.0f;
    // When set, the control shows itself: its object's local x follows xAmount.
    bool moveObject = false;

protected:
    void OnFirstActive() override;
    void OnFrame() override;

private:
    platform::Subscription move_;
};

}  // namespace game

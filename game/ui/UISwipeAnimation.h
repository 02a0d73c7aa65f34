#pragma once
// The swipe hint: its object slides sideways by xAmount and back, without end.

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class UISwipeAnimation : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UISwipeAnimation";
    static void Describe(platform::TypeBuilder<UISwipeAnimation>& type);

    float xAmount = 100.0f;
    float time = 1.0f;

protected:
    void OnFirstActive() override;
};

}  // namespace game

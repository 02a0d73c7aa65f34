#pragma once
// Keeps the button on its object disabled for a while after the object first shows, so a tap
// meant for the game does not press it (the win panel's buttons).

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class UIButtonDelay : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UIButtonDelay";
    static void Describe(platform::TypeBuilder<UIButtonDelay>& type);

    float time = 1.0f;

    void Activate();

protected:
    void OnCreated() override;
    void OnFirstActive() override;
};

}  // namespace game

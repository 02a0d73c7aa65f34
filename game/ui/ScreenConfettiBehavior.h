#pragma once
// Marks where the game manager throws the camera confetti on a win.

#include <string_view>

#include "platform/scene/Component.h"

namespace game {

class ScreenConfettiBehavior : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ScreenConfettiBehavior";

protected:
    void OnFirstActive() override;
};

}  // namespace game

#pragma once
// Spins its object about its own axes every frame (coins, signs).

#include <string_view>

#include "game/services/DecorativeMotion.h"

namespace game {

class AnimateAlwaysRotate : public SpinAboutOwnAxes {
public:
    static constexpr std::string_view kTypeName = "AnimateAlwaysRotate";
    static void Describe(platform::TypeBuilder<AnimateAlwaysRotate>& type);

protected:
    void OnFrame() override;
};

}  // namespace game
